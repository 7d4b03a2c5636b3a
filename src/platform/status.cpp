/*
 * Turns host error numbers into status codes, and statuses into readable text.
 */
#include "platform/status.h"

#include <cerrno>
#include <cstring>

namespace kestrel::platform {

Status Status::FromErrno(int err, const std::string& context) {
  std::string text = context + ": " + std::strerror(err);
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return NotFound(text);
    case EACCES:
    case EPERM:
    // A non-blocking lock attempt fails with this while another holder has the lock, so it is not
    // an I/O error.
    case EWOULDBLOCK:
      return PermissionDenied(text);
    case EINVAL:
    case ENAMETOOLONG:
      return Invalid(text);
    default:
      return IoError(text);
  }
}

std::string Status::ToString() const {
  switch (code_) {
    case Code::kOk:
      return "OK";
    case Code::kNotFound:
      return "not found: " + message_;
    case Code::kPermissionDenied:
      return "permission denied: " + message_;
    case Code::kIoError:
      return "I/O error: " + message_;
    case Code::kCorrupt:
      return "corrupt: " + message_;
    case Code::kInvalid:
      return "invalid: " + message_;
  }
  // Reached only if code_ is no listed enumerator; without a default case, compilers can warn when
  // a new code is missed.
  return message_;
}

}  // namespace kestrel::platform
