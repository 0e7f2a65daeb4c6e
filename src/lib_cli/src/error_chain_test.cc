/*
 * Tests ErrorChain's full description layout, its os-error message, when a backtrace is captured
 * and where it starts, and the frame formatter. BacktraceSwitch sets the capture variable for one
 * scope and unsets it on destruction, so the setting does not carry over to the next test. chain
 * builds an error from the innermost message outwards.
 */
#include "error_chain.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>

namespace {

class BacktraceSwitch {
 public:
  explicit BacktraceSwitch(const char* value) {
    if (value)
      setenv(kBacktraceSwitch, value, 1);
    else
      unsetenv(kBacktraceSwitch);
  }
  ~BacktraceSwitch() { unsetenv(kBacktraceSwitch); }
};

ErrorChain chain(std::vector<std::string> messages_innermost_first) {
  // The first message is the root; each later add_context goes in front, so the last message ends
  // up as message().
  ErrorChain error(messages_innermost_first.front());
  for (size_t i = 1; i < messages_innermost_first.size(); ++i)
    error.add_context(messages_innermost_first[i]);
  return error;
}

TEST(ErrorChainTest, FullDescriptionLayout) {
  BacktraceSwitch off("0");
  struct Case {
    std::vector<std::string> innermost_first;
    std::string expected;
  } cases[] = {
      {{"alone"}, "alone"},
      {{"root", "outer"}, "outer\n\nCaused by:\n    root"},
      {{"root", "middle", "outer"}, "outer\n\nCaused by:\n    0: middle\n    1: root"},
      // Continuation lines line up under the text of their cause.
      {{"line one\nline two", "outer"}, "outer\n\nCaused by:\n    line one\n    line two"},
      {{"r1\nr2", "m", "outer"}, "outer\n\nCaused by:\n    0: m\n    1: r1\n       r2"},
  };
  for (const auto& c : cases) {
    ErrorChain error = chain(c.innermost_first);
    EXPECT_EQ(error.full_description(), c.expected);
    EXPECT_EQ(error.message(), c.innermost_first.back());
  }
}

TEST(ErrorChainTest, ElevenCausesKeepFiveColumnNumbers) {
  BacktraceSwitch off(nullptr);
  std::vector<std::string> messages;
  // Twelve messages give eleven causes, numbered 0 to 10. Numbers are right-aligned to width 5, so
  // 10 gets three leading spaces and 0 gets four.
  for (int i = 0; i < 12; ++i) messages.push_back("m" + std::to_string(i));
  std::string text = chain(messages).full_description();
  EXPECT_NE(text.find("\n   10: m0"), std::string::npos) << text;
  EXPECT_NE(text.find("\n    0: m10\n"), std::string::npos) << text;
}

TEST(ErrorChainTest, OsErrorText) {
  BacktraceSwitch off("0");
  EXPECT_EQ(ErrorChain::from_os_error(ENOENT).message(), "No such file or directory (os error 2)");
}

TEST(ErrorChainTest, BacktraceOnlyWhenSwitchedOn) {
  struct Case {
    const char* value;
    bool captured;
  } cases[] = {{nullptr, false}, {"0", false}, {"1", true},
               {"full", true},   {"", true},   {"\xff", false}};
  for (const auto& c : cases) {
    BacktraceSwitch sw(c.value);
    ErrorChain error("boom");
    EXPECT_EQ(error.backtrace() != nullptr, c.captured) << (c.value ? c.value : "(unset)");
  }
}

// noinline keeps this function as a frame of its own, so the first captured frame can be matched
// by its name.
[[gnu::noinline]] ErrorChain make_error_here() {
  return ErrorChain("boom");
}

TEST(ErrorChainTest, BacktraceStartsAtTheCreatorAndSurvivesContext) {
  BacktraceSwitch on("1");
  ErrorChain error = make_error_here();
  error.add_context("outer");
  ASSERT_NE(error.backtrace(), nullptr);
  std::vector<Frame> frames = error.backtrace()->frames();
  ASSERT_FALSE(frames.empty());
  EXPECT_NE(frames[0].symbol.find("make_error_here"), std::string::npos) << frames[0].symbol;
  EXPECT_NE(frames[0].file.find("error_chain_test.cc"), std::string::npos) << frames[0].file;
  EXPECT_GT(frames[0].line, 0);

  std::string text = error.full_description();
  // The backtrace stays with the creator despite add_context. The description ends without a
  // newline because the trace's trailing white space is trimmed.
  EXPECT_TRUE(text.starts_with("outer\n\nCaused by:\n    boom\n\nStack backtrace:\n   0: "))
      << text;
  EXPECT_NE(text.back(), '\n');
}

TEST(FormatFramesTest, RelativePathsBelowTheWorkingDirectory) {
  std::vector<Frame> frames = {
      {"inner", "/home/u/proj/src/a.cc", 12, 5},
      {"middle", "/home/u/proj-other/src/b.cc", 3, 0},
      {"<unknown>", "", 0, 0},
      {"main", "/home/u/proj/src/main.cc", 7, 0},
  };
  // Paths under the working directory become ./-relative, while a sibling directory sharing the
  // prefix stays absolute. A column of 0 is left out, and a frame without a file gets no location
  // line.
  EXPECT_EQ(format_frames(frames, "/home/u/proj"),
            "   0: inner\n"
            "             at ./src/a.cc:12:5\n"
            "   1: middle\n"
            "             at /home/u/proj-other/src/b.cc:3\n"
            "   2: <unknown>\n"
            "   3: main\n"
            "             at ./src/main.cc:7\n");
}

}  // namespace
