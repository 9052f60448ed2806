#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace vcl {

// The base of every failure that the window reports to the user; Message() is
// what the error box shows.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}

  const std::string& Message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// Ends an event handler without any message.
class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
};

// A picture whose kind is unknown or whose content does not fit its kind.
class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};

// Failures of file streams.
class EStreamError : public Exception {
 public:
  using Exception::Exception;
};
class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EReadError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

// Whether two texts are equal when ASCII letters are compared without regard
// to case.
bool SameText(std::string_view a, std::string_view b);

// printf-style formatting into a string ("Cannot open file %s").
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace vcl
