// Which header names and values may go out in a request. Checked when a
// request is built, so a token with a line break in it fails before anything
// is sent instead of splitting the request.
#pragma once

#include <string_view>

/// A token as HTTP defines it: one or more of the visible ASCII characters
/// other than separators.
bool is_valid_header_name(std::string_view name);

/// No control character other than tab, and no DEL. Bytes from 0x80 up are
/// allowed (opaque octets).
bool is_valid_header_value(std::string_view value);

/// Case-insensitive ASCII comparison, as header names compare.
bool header_name_equals(std::string_view a, std::string_view b);
