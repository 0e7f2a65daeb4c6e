// Each styled run is written as its start sequence (bold first, then the
// colour), the text, and ESC[0m. A reset inside the text (it may echo a
// user's argument) is followed by the start sequence again so the role's
// style carries on to the end of the run.
#include "help_style.h"

#include "colour.h"

namespace {
constexpr std::string_view kBoldGreen = "\x1b[1m\x1b[32m";
constexpr std::string_view kBoldRed = "\x1b[1m\x1b[31m";
constexpr std::string_view kBoldCyan = "\x1b[1m\x1b[36m";
constexpr std::string_view kCyan = "\x1b[36m";
constexpr std::string_view kBoldYellow = "\x1b[1m\x1b[33m";
}  // namespace

std::string Styler::heading(std::string_view text) const {
  return wrap(kBoldGreen, text);
}
std::string Styler::error_label(std::string_view text) const {
  return wrap(kBoldRed, text);
}
std::string Styler::literal(std::string_view text) const {
  return wrap(kBoldCyan, text);
}
std::string Styler::placeholder(std::string_view text) const {
  return wrap(kCyan, text);
}
std::string Styler::valid(std::string_view text) const {
  return wrap(kBoldGreen, text);
}
std::string Styler::invalid(std::string_view text) const {
  return wrap(kBoldYellow, text);
}

std::string Styler::wrap(std::string_view start, std::string_view text) const {
  return enabled_ ? styled(start, text) : std::string(text);
}
