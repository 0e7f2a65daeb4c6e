/*
 * Byte-level checks for outgoing header names and values, plus ASCII case-insensitive name
 * comparison; nothing is decoded as UTF-8, so each byte from 0x80 is judged on its own.
 */
#include "header_check.h"

#include <cstring>

namespace {

bool is_token_char(unsigned char c) {
  // Rejects space, controls, DEL and every byte from 0x80; the strchr list then removes the
  // separators from what remains.
  if (c <= 0x20 || c >= 0x7F) return false;
  return std::strchr("\"(),/:;<=>?@[\\]{}", c) == nullptr;
}

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool is_valid_header_name(std::string_view name) {
  if (name.empty()) return false;
  for (unsigned char c : name) {
    if (!is_token_char(c)) return false;
  }
  return true;
}

bool is_valid_header_value(std::string_view value) {
  for (unsigned char c : value) {
    if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
  }
  return true;
}

bool header_name_equals(std::string_view a, std::string_view b) {
  // Unequal lengths never match, and this check keeps the index loop inside b.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}
