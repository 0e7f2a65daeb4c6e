/*
 * Table test of escape_controls: each row gives an input, the keep_line_breaks flag and the exact
 * expected output.
 */
#include "terminal_safe.h"

#include <gtest/gtest.h>

namespace {

TEST(EscapeControlsTest, Table) {
  struct Case {
    std::string text;
    // Only the one true row shows line feed and tab kept; the carriage return in that row is still
    // escaped as ^M.
    bool keep_line_breaks;
    std::string expected;
  } cases[] = {
      {"plain title", false, "plain title"},
      {"\x1b[2J\x1b[H fake", false, "^[[2J^[[H fake"},
      {"two\nlines\tand\rcr", false, "two^Jlines^Iand^Mcr"},
      {"two\nlines\tand\rcr", true, "two\nlines\tand^Mcr"},
      {std::string("nul\0bel\x07", 8), false, "nul^@bel^G"},
      {"del\x7f", false, "del^?"},
      {"csi\xc2\x9b"
       "31m",
       false, "csiM-^[31m"},
      {"nel\xc2\x85", false, "nelM-^E"},
      // Printable non-ASCII is left alone, including U+00A0 (C2 A0).
      {"caf\xc3\xa9 \xc2\xa0 \xe2\x9c\x93", false, "caf\xc3\xa9 \xc2\xa0 \xe2\x9c\x93"},
  };
  // EXPECT_EQ rather than ASSERT_EQ, so every row runs even after one fails.
  for (const auto& c : cases) EXPECT_EQ(escape_controls(c.text, c.keep_line_breaks), c.expected);
}

}  // namespace
