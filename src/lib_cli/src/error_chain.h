// ErrorChain: an error as a chain of messages, outermost context first and
// root cause last, with the backtrace of the place where it was first created
// when backtrace capture is switched on (see backtrace.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "stack_trace.h"

class ErrorChain {
 public:
  /// A new error with one message; captures a backtrace when capture is on.
  explicit ErrorChain(std::string message);

  /// A system error: "{description} (os error {number})".
  static ErrorChain from_os_error(int error_number);

  /// Puts a context message in front; the backtrace stays the first one.
  ErrorChain& add_context(std::string message) &;
  ErrorChain&& add_context(std::string message) &&;

  /// The outermost message alone.
  const std::string& message() const { return messages_.front(); }
  /// All messages, outermost first.
  const std::vector<std::string>& messages() const { return messages_; }
  const Backtrace* backtrace() const { return backtrace_.get(); }

  /// Message, the "Caused by:" list and the "Stack backtrace:" section.
  std::string full_description() const;

 private:
  std::vector<std::string> messages_;
  std::unique_ptr<Backtrace> backtrace_;
};

/// "{description} (os error {number})" for an errno value.
std::string os_error_text(int error_number);
