/*
 * Copies the text byte by byte: C0 controls and DEL become a caret plus the byte XOR 0x40, a C2
 * 80..9F pair becomes M-^ plus the same form of its low value, and every other byte passes
 * unchanged.
 */
#include "terminal_safe.h"

#include <cstdint>

std::string escape_controls(std::string_view text, bool keep_line_breaks) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<uint8_t>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      if (keep_line_breaks && (c == '\n' || c == '\t')) {
        out += static_cast<char>(c);
      } else {
        out += '^';
        // XOR 0x40 maps 0x00..0x1F onto '@'..'_' and 0x7F onto '?', so tab 0x09 becomes ^I.
        out += static_cast<char>(c ^ 0x40);
      }
    } else if (c == 0xC2 && i + 1 < text.size() && static_cast<uint8_t>(text[i + 1]) >= 0x80 &&
               static_cast<uint8_t>(text[i + 1]) <= 0x9F) {
      // U+0080..U+009F, encoded as C2 80..C2 9F.
      out += "M-^";
      // For C2 9B: 0x9B - 0x80 = 0x1B, and 0x1B ^ 0x40 = 0x5B '[', giving M-^[.
      out += static_cast<char>((static_cast<uint8_t>(text[i + 1]) - 0x80) ^ 0x40);
      // Skips the continuation byte already written.
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}
