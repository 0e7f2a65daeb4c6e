// ErrorChain construction and its text forms. The full description is laid
// out the way users of error chains usually read them: the message, then a
// "Caused by:" list (numbered when there is more than one cause), then the
// backtrace when one was captured.
#include "error_chain.h"

#include <cctype>
#include <cstring>

namespace {

// Indents every line after the first of a multi-line cause.
void append_indented(std::string& out, std::string_view text, std::string_view indent) {
  for (char c : text) {
    out += c;
    if (c == '\n') out += indent;
  }
}

std::string right_aligned(size_t number, size_t width) {
  std::string digits = std::to_string(number);
  return digits.size() >= width ? digits : std::string(width - digits.size(), ' ') + digits;
}

}  // namespace

ErrorChain::ErrorChain(std::string message)
    : messages_{std::move(message)}, backtrace_(Backtrace::capture_if_enabled()) {}

ErrorChain ErrorChain::from_os_error(int error_number) {
  return ErrorChain(os_error_text(error_number));
}

ErrorChain& ErrorChain::add_context(std::string message) & {
  messages_.insert(messages_.begin(), std::move(message));
  return *this;
}

ErrorChain&& ErrorChain::add_context(std::string message) && {
  add_context(std::move(message));
  return std::move(*this);
}

std::string ErrorChain::full_description() const {
  std::string out = messages_.front();
  const size_t causes = messages_.size() - 1;
  if (causes > 0) out += "\n\nCaused by:";
  for (size_t i = 1; i < messages_.size(); ++i) {
    out += '\n';
    if (causes == 1) {
      out += "    ";
      append_indented(out, messages_[i], "    ");
    } else {
      out += right_aligned(i - 1, 5) + ": ";
      append_indented(out, messages_[i], "       ");
    }
  }
  if (backtrace_) {
    std::string trace = backtrace_->text();
    while (!trace.empty() && std::isspace(static_cast<unsigned char>(trace.back())))
      trace.pop_back();
    out += "\n\nStack backtrace:\n" + trace;
  }
  return out;
}

std::string os_error_text(int error_number) {
  return std::string(std::strerror(error_number)) + " (os error " + std::to_string(error_number) +
         ")";
}
