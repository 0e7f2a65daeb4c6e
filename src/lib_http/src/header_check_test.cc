/*
 * Table checks for header name and value validation and for case-insensitive name comparison.
 */
#include "header_check.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(HeaderCheck, Names) {
  // The last name, together with x_y, holds every token character that is neither a letter nor a
  // digit.
  for (const char* good : {"Authorization", "X-Auth", "x_y", "a!#$%&'*+-.^`|~9"}) {
    EXPECT_TRUE(is_valid_header_name(good)) << good;
  }
  for (const std::string& bad :
       {""s, "Bad Name"s, "X:Y"s, "X\nY"s, "(x)"s, "na\xc3\xafve"s, "X\0"s}) {
    EXPECT_FALSE(is_valid_header_name(bad)) << bad;
  }
}

TEST(HeaderCheck, ValuesAllowTabAndHighBytesButNoOtherControls) {
  // "\xff" is accepted even though it is not valid UTF-8, because values are checked only byte by
  // byte.
  for (const std::string& good : {""s, "Token abc"s, "a\tb"s, "Token "s, "caf\xc3\xa9"s, "\xff"s}) {
    EXPECT_TRUE(is_valid_header_value(good)) << good;
  }
  for (const std::string& bad : {"a\nb"s, "a\rb"s, "a\0b"s, "\x01"s, "x\x1f"s, "DEL\x7f"s}) {
    EXPECT_FALSE(is_valid_header_value(bad));
  }
}

TEST(HeaderCheck, NamesCompareWithoutCase) {
  EXPECT_TRUE(header_name_equals("authorization", "Authorization"));
  EXPECT_TRUE(header_name_equals("X-AUTH", "x-auth"));
  EXPECT_FALSE(header_name_equals("X-Auth", "X-Auth2"));
  // Same length, one letter different, so only the per-character loop can reject it.
  EXPECT_FALSE(header_name_equals("X-Autg", "X-Auth"));
}

}  // namespace
