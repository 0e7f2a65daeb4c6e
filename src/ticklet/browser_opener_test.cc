/*
 * Table tests for the platform-independent logic behind the browser openers: serialising a URL the
 * way a browser parses it, and turning launch-services statuses into messages.
 */
#include "browser_opener.h"

#include <gtest/gtest.h>

#include "launch_status.h"

namespace {

// The cases show that spaces, quotes, angle brackets, braces and backticks are percent-encoded,
// and that non-ASCII text is encoded per UTF-8 byte. They also show that "." and ".." segments are
// resolved even when written as %2E%2e, a backslash becomes a slash, the query and fragment are
// encoded too, and a bare host gains "/".
TEST(UrlForBrowserTest, Table) {
  struct Case {
    std::string url;
    std::string expected;
  } cases[] = {
      {"https://github.com/octo/tools/issues/new", "https://github.com/octo/tools/issues/new"},
      {"https://github.com/octo/my tools/issues/new",
       "https://github.com/octo/my%20tools/issues/new"},
      {"https://github.com/o\"c<t>o/{x}`/issues/new",
       "https://github.com/o%22c%3Ct%3Eo/%7Bx%7D%60/issues/new"},
      {"https://github.com/octo/t\xc3\xa9/issues/new",
       "https://github.com/octo/t%C3%A9/issues/new"},
      {"https://github.com/octo/a/b/issues/new", "https://github.com/octo/a/b/issues/new"},
      {"https://github.com/octo/../issues/new", "https://github.com/issues/new"},
      {"https://github.com/./x/%2E%2e/y", "https://github.com/y"},
      {"https://github.com/octo/tools/..", "https://github.com/octo/"},
      {"https://github.com/a\\b", "https://github.com/a/b"},
      {"https://github.com/a?q x#f y", "https://github.com/a?q%20x#f%20y"},
      {"https://github.com", "https://github.com/"},
  };
  // Streaming the input into the failure message tells which row of the table failed.
  for (const auto& c : cases) EXPECT_EQ(url_for_browser(c.url), c.expected) << c.url;
}

// The two not-found codes share one message, and every other nonzero status, positive ones
// included, falls back to its number.
TEST(LaunchStatusTest, Table) {
  struct Case {
    int status;
    std::optional<std::string> message;
  } cases[] = {
      {0, std::nullopt},
      {-10814, "ls_error: application not found"},
      {-43, "ls_error: application not found"},
      {-10826, "ls_error: no launch permission"},
      {-50, "ls_error: code -50"},
      {7, "ls_error: code 7"},
  };
  for (const auto& c : cases) EXPECT_EQ(launch_status_message(c.status), c.message) << c.status;
}

}  // namespace
