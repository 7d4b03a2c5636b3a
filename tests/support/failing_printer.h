// A printer that refuses everything from its Nth write on, as a printer out of paper or a
// spooler that went away does; what it took before stays in `output_`.
#pragma once

#include <string>
#include <string_view>

#include "platform/printer.h"

namespace kestrel::testing {

class FailingPrinter : public platform::Printer {
 public:
  explicit FailingPrinter(int failFrom) : failFrom_(failFrom) {}
  platform::Status BeginJob() override { return platform::Status::Ok(); }
  platform::Status Write(std::string_view bytes) override {
    if (++writes_ >= failFrom_) return platform::Status::IoError("printer: out of paper");
    output_.append(bytes);
    return platform::Status::Ok();
  }
  platform::Status EndJob() override { return platform::Status::Ok(); }
  int writes_ = 0;
  int failFrom_;
  std::string output_;
};

}  // namespace kestrel::testing
