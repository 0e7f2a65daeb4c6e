/*
 * Exercises parse_command_line alone, so nothing is written and no process exits; each case gets
 * argument 0 prepended and the whole outcome compared. Usage errors are compared against text
 * built by the local report helper. Help and version text comes from the same help_text and
 * version_line the parser calls. So these tests pin which outcome wins and how reports are framed,
 * not the help wording itself.
 */
#include "args.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help_style.h"
#include "help_text.h"

namespace {

// The default argument 0 is a full path, so every expected report names "ticklet", its last
// component.
std::vector<std::string> command_line(std::vector<std::string> flags,
                                      std::string argv0 = "/usr/local/bin/ticklet") {
  flags.insert(flags.begin(), std::move(argv0));
  return flags;
}

// Brackets make an empty argument or embedded spaces visible in failure output.
std::string describe(const std::vector<std::string>& flags) {
  std::string out;
  for (const std::string& flag : flags) out += "[" + flag + "]";
  return out;
}

// The report frame around a message, as every usage error ends.
std::string report(std::string_view message, std::string_view tip = "",
                   std::string_view name = "ticklet") {
  // Matches only unstyled output; the styled frame is checked separately, through
  // unexpected_argument_error.
  std::string out = "error: " + std::string(message) + "\n";
  if (!tip.empty()) out += "\n  tip: a similar argument exists: '" + std::string(tip) + "'\n";
  return out + "\nUsage: " + std::string(name) +
         " [OPTIONS]\n\nFor more information, try '--help'.\n";
}

TEST(ParseCommandLine, AcceptedFlags) {
  struct Case {
    std::vector<std::string> flags;
    bool new_;
    bool quiet;
  };
  // A lone "--" ends the options and, with nothing after it, leaves both flags false.
  const Case cases[] = {
      {{}, false, false},
      {{"-n"}, true, false},
      {{"--new"}, true, false},
      {{"--quiet"}, false, true},  // hidden from help, accepted all the same
      {{"--quiet", "-n"}, true, true},
      {{"--new", "--quiet"}, true, true},
      {{"--"}, false, false},
      {{"-n", "--"}, true, false},
  };
  for (const Case& c : cases) {
    const ParseOutcome outcome = parse_command_line(command_line(c.flags));
    const Args* args = std::get_if<Args>(&outcome);
    ASSERT_NE(args, nullptr) << describe(c.flags) << "\n" << std::get<EarlyExit>(outcome).text;
    EXPECT_EQ(args->new_, c.new_) << describe(c.flags);
    EXPECT_EQ(args->quiet, c.quiet) << describe(c.flags);
  }
}

TEST(ParseCommandLine, UsageErrors) {
  struct Case {
    std::vector<std::string> flags;
    std::string expected;
  };
  // "-nq" applies -n, then reports only the unknown letter; "-" and "" are shorter than two
  // characters, so they count as positional; "-=x" and "--=x" have no flag name and are reported
  // whole; "bad\xFF" appears with its invalid byte repaired.
  const Case cases[] = {
      // Unknown options and positional arguments.
      {{"-q"}, report("unexpected argument '-q' found")},
      {{"-nq"}, report("unexpected argument '-q' found")},
      {{"foo"}, report("unexpected argument 'foo' found")},
      {{"-"}, report("unexpected argument '-' found")},
      {{""}, report("unexpected argument '' found")},
      {{"--bogus"}, report("unexpected argument '--bogus' found")},
      {{"--silent"}, report("unexpected argument '--silent' found")},
      {{"-=x"}, report("unexpected argument '-=x' found")},
      {{"--=x"}, report("unexpected argument '--=x' found")},
      {{"-\xC3\xA9"}, report("unexpected argument '-\xC3\xA9' found")},
      {{"bad\xFF"}, report("unexpected argument 'bad\xEF\xBF\xBD' found")},
      // After "--" everything is an argument, flags and "--" included.
      {{"--", "-n"}, report("unexpected argument '-n' found")},
      {{"--", "--"}, report("unexpected argument '--' found")},
      // Near misses of long options get a tip, hidden --quiet included.
      {{"--nwe"}, report("unexpected argument '--nwe' found", "--new")},
      {{"--nwe=x"}, report("unexpected argument '--nwe' found", "--new")},
      {{"--hlep"}, report("unexpected argument '--hlep' found", "--help")},
      {{"--verison"}, report("unexpected argument '--verison' found", "--version")},
      {{"--quite"}, report("unexpected argument '--quite' found", "--quiet")},
      // A flag twice, in any spelling, is named by its long form.
      {{"-n", "-n"}, report("the argument '--new' cannot be used multiple times")},
      {{"-nn"}, report("the argument '--new' cannot be used multiple times")},
      {{"-n", "--new"}, report("the argument '--new' cannot be used multiple times")},
      {{"--new", "-n"}, report("the argument '--new' cannot be used multiple times")},
      {{"--quiet", "--quiet"}, report("the argument '--quiet' cannot be used multiple times")},
      // Values attached with "=".
      {{"--new=x"}, report("unexpected value 'x' for '--new' found; no more were expected")},
      {{"--new="}, report("unexpected value '' for '--new' found; no more were expected")},
      {{"--new=a=b"}, report("unexpected value 'a=b' for '--new' found; no more were expected")},
      {{"--quiet=1"}, report("unexpected value '1' for '--quiet' found; no more were expected")},
      {{"-n=x"}, report("unexpected value 'x' for '--new' found; no more were expected")},
      {{"-h=x"}, report("unexpected value 'x' for '--help' found; no more were expected")},
      {{"--help=x"}, report("unexpected value 'x' for '--help' found; no more were expected")},
      // The first problem is the one reported, even with help further on.
      {{"-x", "-h"}, report("unexpected argument '-x' found")},
      {{"-n", "foo", "--help"}, report("unexpected argument 'foo' found")},
      {{"-n", "-n", "-h"}, report("the argument '--new' cannot be used multiple times")},
  };
  // Every usage error must go to stderr with status 2, whatever its kind.
  for (const Case& c : cases) {
    const ParseOutcome outcome = parse_command_line(command_line(c.flags));
    const EarlyExit* exit = std::get_if<EarlyExit>(&outcome);
    ASSERT_NE(exit, nullptr) << describe(c.flags);
    EXPECT_EQ(exit->stream, OutputStream::Stderr) << describe(c.flags);
    EXPECT_EQ(exit->status, 2) << describe(c.flags);
    EXPECT_EQ(exit->text, c.expected) << describe(c.flags);
  }
}

// Parsing stops at the first EarlyExit, so later arguments are never examined: "-h --bogus" gives
// help and "-h -n -n" never reaches the repeat. Within a cluster, order decides, so "-hV" answers
// with help and "-Vh" with version.
TEST(ParseCommandLine, HelpAndVersionAnswerAsSoonAsSeen) {
  // Unstyled, because the default OutputColours leaves stdout plain.
  const std::string help = help_text("ticklet", Styler(false));
  const std::string version = version_line();
  struct Case {
    std::vector<std::string> flags;
    // A reference is enough: help and version outlive the cases array within this test.
    const std::string& expected;
  };
  const Case cases[] = {
      {{"-h"}, help},       {{"--help"}, help},         {{"-nh"}, help},
      {{"-n", "-h"}, help}, {{"-h", "-n", "-n"}, help}, {{"-h", "--bogus"}, help},
      {{"-hV"}, help},      {{"-V"}, version},          {{"--version"}, version},
      {{"-nV"}, version},   {{"-Vh"}, version},         {{"--quiet", "--version"}, version},
  };
  for (const Case& c : cases) {
    const ParseOutcome outcome = parse_command_line(command_line(c.flags));
    const EarlyExit* exit = std::get_if<EarlyExit>(&outcome);
    ASSERT_NE(exit, nullptr) << describe(c.flags);
    EXPECT_EQ(exit->stream, OutputStream::Stdout) << describe(c.flags);
    EXPECT_EQ(exit->status, 0) << describe(c.flags);
    EXPECT_EQ(exit->text, c.expected) << describe(c.flags);
  }
}

// usage_name strips trailing slashes, so "./bin/tk/" yields "tk"; "", "/" and ".." leave no usable
// component and fall back to the command's own name.
TEST(ParseCommandLine, UsageNameComesFromArgumentZero) {
  struct Case {
    std::string argv0;
    std::string name;
  };
  const Case cases[] = {
      {"/usr/local/bin/tk", "tk"},
      {"tk", "tk"},
      {"./bin/tk/", "tk"},
      {"", "ticklet"},
      {"/", "ticklet"},
      {"..", "ticklet"},
  };
  for (const Case& c : cases) {
    const ParseOutcome help = parse_command_line(command_line({"-h"}, c.argv0));
    EXPECT_EQ(std::get<EarlyExit>(help).text, help_text(c.name, Styler(false))) << c.argv0;
    const ParseOutcome error = parse_command_line(command_line({"-q"}, c.argv0));
    EXPECT_EQ(std::get<EarlyExit>(error).text, report("unexpected argument '-q' found", "", c.name))
        << c.argv0;
    // The version line names the command whatever it was started as.
    const ParseOutcome version = parse_command_line(command_line({"-V"}, c.argv0));
    // Only the leading "ticklet " is checked, so the version number itself may change freely.
    EXPECT_EQ(std::get<EarlyExit>(version).text.substr(0, 8), "ticklet ") << c.argv0;
  }
  // No argument zero at all (an exec with an empty argument list).
  const ParseOutcome bare = parse_command_line({});
  // With no argument 0 the loop starting at index 1 has nothing to read, so the defaults are
  // returned.
  ASSERT_TRUE(std::holds_alternative<Args>(bare));
}

// Help goes to stdout and usage errors to stderr, so each stream's colour setting must style only
// its own text, never the other's.
TEST(ParseCommandLine, EachStreamIsStyledOnlyWhenItsOwnColourIsOn) {
  const std::vector<std::string> help_flags = command_line({"--help"});
  const std::vector<std::string> error_flags = command_line({"--nwe"});
  const std::string styled_help = help_text("ticklet", Styler(true));
  const std::string styled_error =
      unexpected_argument_error("--nwe", "--new", "ticklet", Styler(true));

  // Stdout styled only: help is styled, while the stderr error stays plain and matches report().
  const OutputColours stdout_only{true, false};
  EXPECT_EQ(std::get<EarlyExit>(parse_command_line(help_flags, stdout_only)).text, styled_help);
  EXPECT_EQ(std::get<EarlyExit>(parse_command_line(error_flags, stdout_only)).text,
            report("unexpected argument '--nwe' found", "--new"));

  // The reverse: plain help, styled error, built directly because report() has no styled form.
  const OutputColours stderr_only{false, true};
  EXPECT_EQ(std::get<EarlyExit>(parse_command_line(help_flags, stderr_only)).text,
            help_text("ticklet", Styler(false)));
  EXPECT_EQ(std::get<EarlyExit>(parse_command_line(error_flags, stderr_only)).text, styled_error);
}

}  // namespace
