/*
 * Plays a prepared queue of keys to the program and collects in one string what it prints, so a
 * session can run without a terminal or a printer.
 */
#include "platform/headless.h"

namespace kestrel::platform {

std::optional<Key> ScriptKeyboard::Poll() {
  if (keys_.empty()) {
    // Empty polls in a row are counted and a delivered key resets the count: with a limit of 10000
    // the 10001st throws.
    if (++idlePolls_ > idleLimit_) throw ScriptEnded{};
    return std::nullopt;
  }
  idlePolls_ = 0;
  Key k = keys_.front();
  keys_.pop_front();
  return k;
}

Key ScriptKeyboard::Read() {
  if (keys_.empty()) throw ScriptEnded{};
  idlePolls_ = 0;
  Key k = keys_.front();
  keys_.pop_front();
  return k;
}

std::optional<Key> ScriptKeyboard::ReadFor(int) {
  // Time does not pass in a script: a wait with nothing scripted behaves like an idle poll.
  return Poll();
}

void ScriptKeyboard::DiscardPending() {
  if (!discardKeepsScript_) keys_.clear();
}

Status CapturedPrinter::BeginJob() {
  if (!open_) {
    open_ = true;
    ++jobs_;
  }
  return Status::Ok();
}

Status CapturedPrinter::Write(std::string_view bytes) {
  if (!open_) BeginJob().IgnoreError();
  output_.append(bytes);
  return Status::Ok();
}

Status CapturedPrinter::EndJob() {
  open_ = false;
  return Status::Ok();
}

// A final line feed adds no empty line: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> CapturedPrinter::Lines() const {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < output_.size()) {
    size_t nl = output_.find('\n', start);
    if (nl == std::string::npos) {
      lines.push_back(output_.substr(start));
      break;
    }
    lines.push_back(output_.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

// Members are built in declaration order, so platform_, declared last, finds the parts already
// constructed.
HeadlessPlatform::HeadlessPlatform(const std::string& home, std::map<char, std::string> drives)
    : files(home, std::move(drives)), platform_{screen, keyboard, printer, clock, files, shell} {}

}  // namespace kestrel::platform
