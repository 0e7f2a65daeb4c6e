/*
 * Checks the colour rule against a table of environments and terminal states, and the exact escape
 * bytes paint_always produces, including restarts after embedded resets.
 */
#include "colour.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(DecideColourTest, Table) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    Env env;
    bool terminal;
    bool expected;
  } cases[] = {
      {{}, true, true},
      {{}, false, false},
      {{{"CLICOLOR_FORCE", "1"}}, false, true},
      {{{"CLICOLOR_FORCE", "0"}}, false, false},
      {{{"CLICOLOR_FORCE", "1"}, {"NO_COLOR", "1"}}, false, true},
      {{{"NO_COLOR", ""}}, true, false},  // set to the empty value still counts
      {{{"CLICOLOR", "0"}}, true, false},
      {{{"CLICOLOR", "1"}}, true, true},
      {{{"CLICOLOR", "1"}}, false, false},
      {{{"CLICOLOR_FORCE", "0"}, {"CLICOLOR", "0"}}, true, false},
  };
  for (const auto& c : cases) {
    // Stands in for the environment: a name absent from the case's map reads as unset, the same as
    // env_utf8 answers for a missing variable.
    auto lookup = [&](const char* name) -> std::optional<std::string> {
      auto it = c.env.find(name);
      return it == c.env.end() ? std::nullopt : std::optional(it->second);
    };
    std::string label;
    // The label lists the case's variables and the terminal flag, so a failing expectation shows
    // which row broke.
    for (const auto& [k, v] : c.env) label += k + "=" + v + " ";
    EXPECT_EQ(decide_colour(lookup, c.terminal), c.expected) << label << "tty=" << c.terminal;
  }
}

TEST(PaintTest, WrapsAndRestartsAfterInnerResets) {
  struct Case {
    int code;
    std::string text;
    std::string expected;
  } cases[] = {
      {sgr::kRed, "boom", "\x1b[31mboom\x1b[0m"},
      {sgr::kYellow, "", "\x1b[33m\x1b[0m"},
      {sgr::kDim, "a\x1b[0mb", "\x1b[2ma\x1b[0m\x1b[2mb\x1b[0m"},
      {sgr::kBlue, "\x1b[0m\x1b[0m", "\x1b[34m\x1b[0m\x1b[34m\x1b[0m\x1b[34m\x1b[0m"},
  };
  // Two adjacent resets each get the start re-emitted, and the closing reset adds one more, so the
  // kBlue row holds three start/reset pairs.
  for (const auto& c : cases) EXPECT_EQ(paint_always(c.code, c.text), c.expected);
}

}  // namespace
