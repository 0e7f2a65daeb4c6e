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

/// Writes each byte for which `needs_encoding` holds as "%XX" (upper-case
/// hex), every other byte as it is.
template <class Predicate>
std::string percent_encode_bytes(std::string_view text, Predicate needs_encoding) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (needs_encoding(c)) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += ch;
    }
  }
  return out;
}

/// ASCII letters folded to lower case; every other byte unchanged.
std::string ascii_lower(std::string_view text);

inline bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}
