#pragma once
// Exception classes shared by the whole program. Every failure that reaches
// the user is one of these, carrying the text that is shown.

#include <stdexcept>
#include <string>

class Exception : public std::exception {
  public:
    explicit Exception(std::string message) : FMessage(std::move(message)) {}
    const char *what() const noexcept override { return FMessage.c_str(); }
    const std::string &Message() const noexcept { return FMessage; }

  private:
    std::string FMessage;
};

// A failed file request (open, read, write, close).
class EInOutError : public Exception {
  public:
    using Exception::Exception;
};

// Compressed data that could not be decoded.
class Edecompressionerror : public Exception {
  public:
    using Exception::Exception;
};

// A text that is no valid number.
class EConvertError : public Exception {
  public:
    using Exception::Exception;
};

// The one mapping from an operating-system error number to the text the
// user sees after "Error: " or in the exception dialog.
std::string InOutErrorText(int errorNumber);

// Raises EInOutError with InOutErrorText(errorNumber).
[[noreturn]] void RaiseInOutError(int errorNumber);

// The text of a short read.
inline constexpr const char *ReadPastEndText = "Read past end of file";
inline constexpr const char *OutOfMemoryText = "Out of memory";
