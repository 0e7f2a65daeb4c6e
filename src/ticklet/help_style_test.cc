#include "help_style.h"

#include <gtest/gtest.h>

namespace {

TEST(Styler, EachRoleHasItsSequence) {
  const Styler on(true);
  EXPECT_EQ(on.heading("Usage:"), "\x1b[1m\x1b[32mUsage:\x1b[0m");
  EXPECT_EQ(on.error_label("error:"), "\x1b[1m\x1b[31merror:\x1b[0m");
  EXPECT_EQ(on.literal("--new"), "\x1b[1m\x1b[36m--new\x1b[0m");
  EXPECT_EQ(on.placeholder("[OPTIONS]"), "\x1b[36m[OPTIONS]\x1b[0m");
  EXPECT_EQ(on.valid("--new"), "\x1b[1m\x1b[32m--new\x1b[0m");
  EXPECT_EQ(on.invalid("--nwe"), "\x1b[1m\x1b[33m--nwe\x1b[0m");
}

TEST(Styler, OffLeavesTextAlone) {
  const Styler off(false);
  EXPECT_EQ(off.heading("Usage:"), "Usage:");
  EXPECT_EQ(off.invalid("a\x1b[0mb"), "a\x1b[0mb");
}

TEST(Styler, ResetInsideTextRestartsTheStyle) {
  // An argument echoed back may carry its own reset; the rest of it must
  // keep the role's style.
  EXPECT_EQ(Styler(true).invalid("a\x1b[0mb"), "\x1b[1m\x1b[33ma\x1b[0m\x1b[1m\x1b[33mb\x1b[0m");
}

}  // namespace
