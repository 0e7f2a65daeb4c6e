/*
 * Runs decode_text over a named table of raw bytes and expected UTF-8, covering the windows-1252
 * fallback, each byte-order mark, and malformed UTF-8 and UTF-16, then checks append_utf8 at the
 * limits of each encoded length.
 */
#include "text_decoding.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// name only labels the generated test; once non-alphanumerics become underscores, names must still
// differ, as gtest rejects duplicate parameter names.
struct DecodeCase {
  const char* name;
  std::string bytes;
  std::string expected_utf8;
};

// std::string literals, so that NUL bytes in UTF-16 input survive.
using namespace std::string_literals;

// Worked example, utf16le surrogate pair: units D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200
// = 0x1F600, which append_utf8 writes as F0 9F 98 80; in "lead then lead then trail" the first
// D800 is followed by no trail, so it yields one U+FFFD and the second pairs with DC00 to make
// 0x10000.
const DecodeCase kDecodeCases[] = {
    {"empty", ""s, ""s},
    {"ascii", "api-token=x\n"s, "api-token=x\n"s},
    // Without a mark UTF-8 is not recognised: each byte is one character.
    {"utf8 bytes without mark", "\xC3\xA9"s, "\xC3\x83\xC2\xA9"s},
    {"1252 euro", "\x80"s, "\xE2\x82\xAC"s},
    {"1252 undefined 81 is C1 control", "\x81"s, "\xC2\x81"s},
    {"1252 undefined 8D 8F 90 9D", "\x8D\x8F\x90\x9D"s, "\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"s},
    {"1252 9F", "\x9F"s, "\xC5\xB8"s},
    {"1252 latin-1 range", "\xA0\xFF"s, "\xC2\xA0\xC3\xBF"s},
    {"incomplete utf8 mark is 1252", "\xEF\xBB"s, "\xC3\xAF\xC2\xBB"s},
    {"utf8 mark dropped", "\xEF\xBB\xBF\xC3\xA9"s, "\xC3\xA9"s},
    {"utf8 mark alone", "\xEF\xBB\xBF"s, ""s},
    {"utf8 mark then second mark kept", "\xEF\xBB\xBF\xEF\xBB\xBF"s, "\xEF\xBB\xBF"s},
    {"utf8 invalid byte",
     "\xEF\xBB\xBF"
     "a\xFF"
     "b"s,
     "a\xEF\xBF\xBD"
     "b"s},
    {"utf8 truncated sequence is one replacement", "\xEF\xBB\xBF\xE2\x82"s, "\xEF\xBF\xBD"s},
    {"utf8 cut sequence then ascii",
     "\xEF\xBB\xBF\xE2\x82"
     "A"s,
     "\xEF\xBF\xBD"
     "A"s},
    {"utf8 encoded surrogate", "\xEF\xBB\xBF\xED\xA0\x80"s,
     "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"s},
    {"utf16le",
     "\xFF\xFE"
     "a\0=\0\xE9\0"s,
     "a=\xC3\xA9"s},
    {"utf16be",
     "\xFE\xFF"
     "\0a\0=\0\xE9"s,
     "a=\xC3\xA9"s},
    {"utf16le mark alone", "\xFF\xFE"s, ""s},
    {"utf16le surrogate pair", "\xFF\xFE\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"s},
    {"utf16be surrogate pair", "\xFE\xFF\xD8\x3D\xDE\x00"s, "\xF0\x9F\x98\x80"s},
    {"utf16 lead then plain unit",
     "\xFF\xFE\x00\xD8"
     "A\0"s,
     "\xEF\xBF\xBD"
     "A"s},
    {"utf16 lead then lead then trail", "\xFF\xFE\x00\xD8\x00\xD8\x00\xDC"s,
     "\xEF\xBF\xBD\xF0\x90\x80\x80"s},
    {"utf16 lone trail",
     "\xFF\xFE\x00\xDC"
     "A\0"s,
     "\xEF\xBF\xBD"
     "A"s},
    {"utf16 lead at end",
     "\xFF\xFE"
     "A\0\x00\xD8"s,
     "A\xEF\xBF\xBD"s},
    {"utf16 odd byte at end",
     "\xFF\xFE"
     "A\0B"s,
     "A\xEF\xBF\xBD"s},
    {"utf16 lead and odd byte at end give one replacement",
     "\xFF\xFE\x00\xD8"
     "B"s,
     "\xEF\xBF\xBD"s},
    {"utf16 line breaks",
     "\xFF\xFE"
     "a\0\r\0\n\0b\0"s,
     "a\r\nb"s},
};

// Lets gtest print a failing row by its name instead of dumping its byte fields.
void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << c.name;
}

class DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, DecodesToUtf8) {
  EXPECT_EQ(decode_text(GetParam().bytes), GetParam().expected_utf8);
}

// The lambda turns each row's name into the test's suffix, since gtest accepts only letters,
// digits and underscores there; "utf16le mark alone" becomes utf16le_mark_alone.
INSTANTIATE_TEST_SUITE_P(Table, DecodeTest, testing::ValuesIn(kDecodeCases),
                         [](const testing::TestParamInfo<DecodeCase>& info) {
                           std::string name;
                           for (char c : std::string(info.param.name)) {
                             // isalnum needs a value representable as unsigned char; passing a
                             // negative char is undefined behaviour.
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

// Each pair is the first or last code point of one encoded length, so a wrong threshold in
// append_utf8 fails at one of the edges.
TEST(TextDecodingAppendUtf8, EncodesEachLengthAtItsLimits) {
  const std::pair<char32_t, std::string> cases[] = {
      {0x00, std::string(1, '\0')},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& [code_point, utf8] : cases) {
    std::string out;
    append_utf8(out, code_point);
    // The hex code point in the message tells which row failed.
    EXPECT_EQ(out, utf8) << "U+" << std::hex << static_cast<uint32_t>(code_point);
  }
}

}  // namespace
