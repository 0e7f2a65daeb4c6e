/*
 * Tests how statuses are worded: the standard phrase table with its gaps, the choice between the
 * standard phrase and the one the server sent, and the escaping of bytes outside printable ASCII.
 */
#include "status.h"

#include <gtest/gtest.h>

namespace {

TEST(ReasonPhrase, StandardPhrasesAndGaps) {
  struct Case {
    int status;
    const char* phrase;
  };
  // Unassigned codes inside the ranges, and out-of-range codes like 0 and 1000, must give an empty
  // phrase.
  const Case cases[] = {
      {100, "Continue"},
      {200, "OK"},
      {203, "Non-Authoritative Information"},
      {304, "Not Modified"},
      {401, "Unauthorized"},
      {404, "Not Found"},
      {418, "I'm a teapot"},
      {429, "Too Many Requests"},
      {511, "Network Authentication Required"},
      {306, ""},
      {420, ""},
      {599, ""},
      {0, ""},
      {1000, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(standard_reason_phrase(c.status), c.phrase) << c.status;
}

TEST(StatusErrorText, ChoosesThePhraseTheServerSentOnlyWhenItDiffers) {
  struct Case {
    int status;
    const char* sent;
    const char* text;
  };
  // An empty or matching sent phrase gives the standard one, a different one replaces it, and with
  // no standard phrase an empty one gives the unknown-code text; the last row expects the escape
  // byte and 0xff as \x escapes.
  const Case cases[] = {
      {401, "Unauthorized", "HTTP status client error (401 Unauthorized)"},
      {401, "", "HTTP status client error (401 Unauthorized)"},
      {404, "Gone Fishing", "HTTP status client error (404 Gone Fishing)"},
      {499, "", "HTTP status client error (499 <unknown status code>)"},
      {500, "Internal Server Error", "HTTP status server error (500 Internal Server Error)"},
      {503, "slow down", "HTTP status server error (503 slow down)"},
      {599, "", "HTTP status server error (599 <unknown status code>)"},
      {599, "Odd", "HTTP status server error (599 Odd)"},
      {500, "Bad\x1b[31m\xff", "HTTP status server error (500 Bad\\x1b[31m\\xff)"},
  };
  for (const Case& c : cases) EXPECT_EQ(status_error_text(c.status, c.sent), c.text);
}

// status_text ignores any phrase the server sent, while status_text_as_sent uses a differing one.
TEST(StatusText, UsesOnlyTheStandardPhrase) {
  EXPECT_EQ(status_text(404), "404 Not Found");
  EXPECT_EQ(status_text(304), "304 Not Modified");
  EXPECT_EQ(status_text(599), "599 <unknown status code>");
  EXPECT_EQ(status_text_as_sent(404, "Nope"), "404 Nope");
}

}  // namespace
