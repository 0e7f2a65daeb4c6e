#include "text.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8Test, LossyDecodingReplacesMaximalSubparts) {
  struct Case {
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"plain", "plain"},
      {"\xc3\xa9", "\xc3\xa9"},
      {"a\xffz", "a\xef\xbf\xbdz"},
      // A truncated three-byte sequence is one replacement, not two.
      {"\xe2\x82z", "\xef\xbf\xbdz"},
      // Surrogates and overlong forms are invalid byte by byte.
      {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
      {"\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(to_utf8_lossy(c.bytes), c.expected);
    EXPECT_EQ(is_valid_utf8(c.bytes), c.bytes == c.expected);
  }
}

TEST(TrimTest, UnicodeWhiteSpaceAtBothEnds) {
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      {"  https://l.ink/x\n", "https://l.ink/x"},
      {"\t\r\n\v\f", ""},
      {"\xc2\xa0"
       "a b"
       "\xe3\x80\x80",
       "a b"},  // no-break space, ideographic space
      {"\xe2\x80\x8b"
       "a",
       "\xe2\x80\x8b"
       "a"},               // zero-width space is not white space
      {"x\xc2\x85", "x"},  // NEL
  };
  for (const auto& c : cases) EXPECT_EQ(trim_unicode_whitespace(c.text), c.expected);
}

}  // namespace
