// Turns the bytes of a text file into UTF-8 the way web browsers decode a
// document whose fallback encoding is windows-1252: a leading byte-order mark
// picks UTF-8, UTF-16LE or UTF-16BE, anything else is read as windows-1252.
// It does not guess encodings from content and never fails: malformed UTF-8
// or UTF-16 becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

/// The bytes decoded by their byte-order mark (which is dropped), or as
/// windows-1252 when they start with none. The result is always valid UTF-8.
std::string decode_text(std::string_view bytes);

/// Appends the UTF-8 form of a Unicode scalar value (not a surrogate).
void append_utf8(std::string& out, char32_t code_point);
