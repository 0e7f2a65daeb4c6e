// The end of every run: success exits quietly with status 0; a failure is
// logged (its message at Error level, and in debug mode the causes or a
// backtrace cut down to the tool's own frames at Debug level) and exits 1.
#pragma once

#include <string>
#include <string_view>

#include "result.h"

[[noreturn]] void exit_with_report(Result<void> outcome);

/// What debug mode prints under the error line: the full description when
/// it has no backtrace, else only the frames located below "./src/".
std::string backtrace_report_text(const ErrorChain& error);

/// The frame filter on a full description's text.
std::string filter_backtrace(std::string_view full_description);
