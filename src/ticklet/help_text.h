// The texts the command line answers with before any run: the help page, the
// version line and the usage-error reports. Builds text only; writing it out
// and choosing exit statuses is the parser's job.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "help_style.h"

/// The help page: about text, usage line naming `usage_name`, option list.
std::string help_text(std::string_view usage_name, const Styler& style);

/// "ticklet {version text}\n", never styled.
std::string version_line();

/// "unexpected argument '{argument}' found", with a tip naming
/// `similar_option` (written as on the command line, e.g. "--new") if any.
std::string unexpected_argument_error(std::string_view argument,
                                      const std::optional<std::string>& similar_option,
                                      std::string_view usage_name, const Styler& style);

/// "the argument '{flag}' cannot be used multiple times".
std::string repeated_flag_error(std::string_view flag, std::string_view usage_name,
                                const Styler& style);

/// "unexpected value '{value}' for '{flag}' found; no more were expected".
std::string unexpected_value_error(std::string_view value, std::string_view flag,
                                   std::string_view usage_name, const Styler& style);
