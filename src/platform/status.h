// Status: the one result type of every file operation. Host errors are mapped to these codes in
// one place (FromErrno) so callers never look at errno themselves.
#pragma once

#include <string>
#include <utility>

namespace kestrel::platform {

class [[nodiscard]] Status {
 public:
  enum class Code { kOk, kNotFound, kPermissionDenied, kIoError, kCorrupt, kInvalid };

  Status() = default;
  static Status Ok() { return Status(); }
  static Status NotFound(std::string m) { return Status(Code::kNotFound, std::move(m)); }
  static Status PermissionDenied(std::string m) {
    return Status(Code::kPermissionDenied, std::move(m));
  }
  static Status IoError(std::string m) { return Status(Code::kIoError, std::move(m)); }
  static Status Corrupt(std::string m) { return Status(Code::kCorrupt, std::move(m)); }
  static Status Invalid(std::string m) { return Status(Code::kInvalid, std::move(m)); }
  // Maps a host errno to a status; EACCES/EPERM/EWOULDBLOCK on a lock become PermissionDenied.
  static Status FromErrno(int err, const std::string& context);

  bool ok() const { return code_ == Code::kOk; }
  bool IsNotFound() const { return code_ == Code::kNotFound; }
  bool IsPermissionDenied() const { return code_ == Code::kPermissionDenied; }
  Code code() const { return code_; }
  const std::string& message() const { return message_; }
  std::string ToString() const;
  // Marks a status that is deliberately not looked at.
  void IgnoreError() const {}

 private:
  Status(Code c, std::string m) : code_(c), message_(std::move(m)) {}
  Code code_ = Code::kOk;
  std::string message_;
};

// The first failure of two steps that both run (a printed page goes on after a failed line).
inline Status FirstFailure(Status first, Status next) { return first.ok() ? next : first; }

}  // namespace kestrel::platform
