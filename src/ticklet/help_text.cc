// Layout of the help page and of usage-error reports. The help page is never
// re-wrapped to the terminal width: each line is written whole.
#include "help_text.h"

#include <algorithm>

#include "command_definition.h"
#include "text.h"
#include "version.h"

namespace {

// An option as the help page lists it, and how many columns it takes.
struct OptionForm {
  std::string text;
  size_t width;
};

// "-n, --new", or "    --long" for an option without a short form.
OptionForm option_form(const OptionDefinition& option, const Styler& style) {
  const std::string long_form = "--" + std::string(option.long_name);
  const std::string lead = option.short_name != '\0'
                               ? style.literal(std::string{'-', option.short_name}) + ", "
                               : "    ";
  return {lead + style.literal(long_form), 4 + long_form.size()};
}

std::string usage_line(std::string_view usage_name, const Styler& style) {
  return style.heading("Usage:") + " " + style.literal(usage_name) + " " +
         style.placeholder("[OPTIONS]") + "\n";
}

// The parts every usage-error report shares, around its message and tip.
std::string error_report(std::string_view message, std::string_view tip,
                         std::string_view usage_name, const Styler& style) {
  std::string out = style.error_label("error:") + " " + std::string(message) + "\n";
  if (!tip.empty()) out += "\n  " + style.valid("tip:") + " " + std::string(tip) + "\n";
  out += "\n" + usage_line(usage_name, style);
  out += "\nFor more information, try '" + style.literal("--help") + "'.\n";
  return out;
}

}  // namespace

std::string help_text(std::string_view usage_name, const Styler& style) {
  std::string out(trim_unicode_whitespace(kAboutText));
  out += "\n\n";
  out += usage_line(usage_name, style);
  out += "\n" + style.heading("Options:") + "\n";

  // Help texts line up two columns after the longest listed option form.
  size_t column = 0;
  for (const OptionDefinition& option : kOptions) {
    if (option.listed) column = std::max(column, option_form(option, style).width);
  }
  for (const OptionDefinition& option : kOptions) {
    if (!option.listed) continue;
    const OptionForm form = option_form(option, style);
    out += "  " + form.text + std::string(column - form.width + 2, ' ') + std::string(option.help) +
           "\n";
  }
  return out;
}

std::string version_line() {
  return std::string(kCommandName) + " " + std::string(trim_unicode_whitespace(kVersionText)) +
         "\n";
}

std::string unexpected_argument_error(std::string_view argument,
                                      const std::optional<std::string>& similar_option,
                                      std::string_view usage_name, const Styler& style) {
  const std::string message = "unexpected argument '" + style.invalid(argument) + "' found";
  std::string tip;
  if (similar_option) tip = "a similar argument exists: '" + style.valid(*similar_option) + "'";
  return error_report(message, tip, usage_name, style);
}

std::string repeated_flag_error(std::string_view flag, std::string_view usage_name,
                                const Styler& style) {
  const std::string message =
      "the argument '" + style.invalid(flag) + "' cannot be used multiple times";
  return error_report(message, "", usage_name, style);
}

std::string unexpected_value_error(std::string_view value, std::string_view flag,
                                   std::string_view usage_name, const Styler& style) {
  const std::string message = "unexpected value '" + style.invalid(value) + "' for '" +
                              style.literal(flag) + "' found; no more were expected";
  return error_report(message, "", usage_name, style);
}
