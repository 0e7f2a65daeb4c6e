// Small text helpers shared across the tool: UTF-8 checks and repair, and
// white-space trimming by the Unicode White_Space property.
#pragma once

#include <string>
#include <string_view>

bool is_valid_utf8(std::string_view bytes);

/// The bytes as UTF-8, each invalid sequence replaced by U+FFFD.
std::string to_utf8_lossy(std::string_view bytes);

/// Removes characters with the Unicode White_Space property at both ends.
std::string_view trim_unicode_whitespace(std::string_view text);
std::string_view trim_unicode_whitespace_start(std::string_view text);

inline bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}
