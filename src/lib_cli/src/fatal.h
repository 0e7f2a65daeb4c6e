// Internal failures: broken invariants that no input can cause. They do not
// travel as errors; the message goes to standard error and the process aborts.
#pragma once

#include <string_view>

[[noreturn]] void internal_failure(std::string_view message);
