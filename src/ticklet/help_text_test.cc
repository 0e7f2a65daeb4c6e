/*
 * Checks the help page, the version line and the usage-error reports byte for byte, both plain and
 * with each role's escape sequences. Any change to spacing, wording or colour roles therefore
 * shows up here.
 */
#include "help_text.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

// The about text appears trimmed of its surrounding blank lines, and the unlisted quiet option is
// absent. Help texts start two columns after the widest form, "-V, --version" at 4+9=13 columns,
// so "--new" (4+5=9) is followed by 13-9+2=6 spaces and "--help" by 5.
constexpr std::string_view kPlainHelp =
    "Lists open GitHub issues for the current repository with colour-coded output.\n"
    "Displays shortened URLs, issue numbers, labels, and titles for easy reference.\n"
    "\n"
    "Automatically discovers the GitHub repository from the current directory's git\n"
    "remote. Optionally uses GitHub API authentication from "
    "~/.config/quillkit/github.properties\n"
    "for private repositories or higher rate limits.\n"
    "\n"
    "Uses linkfold URL shortener if ~/.config/quillkit/linkfold.properties\n"
    "contains an api-token.\n"
    "\n"
    "Usage: tk [OPTIONS]\n"
    "\n"
    "Options:\n"
    "  -n, --new      Open a new issue\n"
    "  -h, --help     Print help\n"
    "  -V, --version  Print version\n";

// Passing "tk" shows that the usage line takes the name it is given, not the command's own name.
TEST(HelpText, PlainPageByteForByte) {
  EXPECT_EQ(help_text("tk", Styler(false)), kPlainHelp);
}

// The page is split where the about text ends: everything before has no escape byte, and
// everything after must match exactly.
TEST(HelpText, StyledPageColoursHeadingsNamesAndPlaceholders) {
  const std::string help = help_text("ticklet", Styler(true));
  const std::string about_end = "contains an api-token.\n\n";
  const size_t usage_at = help.find(about_end);
  ASSERT_NE(usage_at, std::string::npos);
  // The about text is never styled.
  EXPECT_EQ(help.substr(0, usage_at).find('\x1b'), std::string::npos);
  // The padding matches the plain page because widths are counted on the visible text, so the
  // escape sequences do not shift the columns.
  EXPECT_EQ(help.substr(usage_at + about_end.size()),
            "\x1b[1m\x1b[32mUsage:\x1b[0m \x1b[1m\x1b[36mticklet\x1b[0m \x1b[36m[OPTIONS]\x1b[0m\n"
            "\n"
            "\x1b[1m\x1b[32mOptions:\x1b[0m\n"
            "  \x1b[1m\x1b[36m-n\x1b[0m, \x1b[1m\x1b[36m--new\x1b[0m      Open a new issue\n"
            "  \x1b[1m\x1b[36m-h\x1b[0m, \x1b[1m\x1b[36m--help\x1b[0m     Print help\n"
            "  \x1b[1m\x1b[36m-V\x1b[0m, \x1b[1m\x1b[36m--version\x1b[0m  Print version\n");
}

// The line is checked against a pattern rather than a fixed string because it holds a
// seven-hex-digit hash or "unknown", then a bracketed two-digit day, three-letter month,
// four-digit year and hh:mm.
TEST(VersionLine, CommandNameThenBuildStamp) {
  const std::regex form(
      R"(ticklet ([0-9a-f]{7}|unknown) \[\d{2} [A-Z][a-z]{2} \d{4} \d{2}:\d{2}\]\n)");
  EXPECT_TRUE(std::regex_match(version_line(), form)) << version_line();
}

// A tip block appears only when a similar option is given; in the nullopt case the error line is
// followed directly by the usage line.
TEST(UsageErrors, PlainReportsByteForByte) {
  const Styler plain(false);
  EXPECT_EQ(unexpected_argument_error("--nwe", "--new", "ticklet", plain),
            "error: unexpected argument '--nwe' found\n"
            "\n"
            "  tip: a similar argument exists: '--new'\n"
            "\n"
            "Usage: ticklet [OPTIONS]\n"
            "\n"
            "For more information, try '--help'.\n");
  EXPECT_EQ(unexpected_argument_error("foo", std::nullopt, "tk", plain),
            "error: unexpected argument 'foo' found\n"
            "\n"
            "Usage: tk [OPTIONS]\n"
            "\n"
            "For more information, try '--help'.\n");
  EXPECT_EQ(repeated_flag_error("--new", "ticklet", plain),
            "error: the argument '--new' cannot be used multiple times\n"
            "\n"
            "Usage: ticklet [OPTIONS]\n"
            "\n"
            "For more information, try '--help'.\n");
  EXPECT_EQ(unexpected_value_error("x", "--new", "ticklet", plain),
            "error: unexpected value 'x' for '--new' found; no more were expected\n"
            "\n"
            "Usage: ticklet [OPTIONS]\n"
            "\n"
            "For more information, try '--help'.\n");
}

// All three reports share the same tail, held in frame_end. The "tip:" label and the suggested
// option both use the valid role, while the rejected argument or value uses the invalid role.
TEST(UsageErrors, StyledReportsMarkEachRole) {
  const Styler styled(true);
  const std::string frame_end =
      "\n"
      "\x1b[1m\x1b[32mUsage:\x1b[0m \x1b[1m\x1b[36mticklet\x1b[0m \x1b[36m[OPTIONS]\x1b[0m\n"
      "\n"
      "For more information, try '\x1b[1m\x1b[36m--help\x1b[0m'.\n";
  EXPECT_EQ(
      unexpected_argument_error("--nwe", "--new", "ticklet", styled),
      "\x1b[1m\x1b[31merror:\x1b[0m unexpected argument '\x1b[1m\x1b[33m--nwe\x1b[0m' found\n"
      "\n"
      "  \x1b[1m\x1b[32mtip:\x1b[0m a similar argument exists: '\x1b[1m\x1b[32m--new\x1b[0m'\n" +
          frame_end);
  EXPECT_EQ(
      repeated_flag_error("--new", "ticklet", styled),
      "\x1b[1m\x1b[31merror:\x1b[0m the argument '\x1b[1m\x1b[33m--new\x1b[0m' cannot be used "
      "multiple times\n" +
          frame_end);
  // Here the flag is literal syntax, shown in bold cyan, and only the unexpected value is marked
  // invalid.
  EXPECT_EQ(unexpected_value_error("x", "--new", "ticklet", styled),
            "\x1b[1m\x1b[31merror:\x1b[0m unexpected value '\x1b[1m\x1b[33mx\x1b[0m' for "
            "'\x1b[1m\x1b[36m--new\x1b[0m' found; no more were expected\n" +
                frame_end);
}

}  // namespace
