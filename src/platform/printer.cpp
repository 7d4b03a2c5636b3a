/*
 * Sends the text and its line feed in one Write call.
 */
#include "platform/printer.h"

#include <string>

namespace kestrel::platform {

Status Printer::WriteLine(std::string_view text) {
  std::string line(text);
  line += '\n';
  return Write(line);
}

}  // namespace kestrel::platform
