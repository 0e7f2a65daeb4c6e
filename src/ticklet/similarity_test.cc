#include "similarity.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

namespace {

struct JaroCase {
  std::string_view a;
  std::string_view b;
  double expected;
};

TEST(JaroSimilarity, KnownValues) {
  const JaroCase cases[] = {
      // Textbook pairs (window max(len)/2 - 1 here).
      {"martha", "marhta", 17.0 / 18},
      {"dixon", "dicksonx", 23.0 / 30},
      {"dwayne", "duane", 37.0 / 45},
      // Three letters: the window is widened to one, so a swapped pair
      // matches (the textbook window of zero would give 5/9).
      {"nwe", "new", 8.0 / 9},
      {"ewn", "new", 7.0 / 9},
      {"new", "new", 1.0},
      {"", "", 1.0},
      {"", "new", 0.0},
      {"xyz", "new", 0.0},
      // Compared by code point, not byte: four of five characters match.
      {"h\xC3\xA9llo", "hello", 13.0 / 15},
      // Exactly 0.7: three matches, lengths six and five.
      {"silent", "quiet", 0.7},
  };
  for (const JaroCase& c : cases) {
    EXPECT_NEAR(jaro_similarity(c.a, c.b), c.expected, 1e-12) << c.a << " / " << c.b;
    EXPECT_NEAR(jaro_similarity(c.b, c.a), c.expected, 1e-12) << c.b << " / " << c.a;
  }
}

TEST(ClosestMatch, PicksTheOptionAboveThreshold) {
  constexpr std::array<std::string_view, 4> kNames = {"new", "help", "version", "quiet"};
  struct Case {
    std::string typed;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"nwe", "new"},           {"hlep", "help"},   {"verison", "version"},
      {"quite", "quiet"},       {"v", "version"},  // 0.714: just above
      {"verbose", "version"},                      // 0.743
      {"list", std::nullopt},                      // 0.633 against quiet
      {"silent", std::nullopt},                    // exactly 0.7 is not above it
      {"x", std::nullopt},      {"", std::nullopt}, {std::string(100000, 'n'), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(closest_match(c.typed, kNames), c.expected) << c.typed.substr(0, 20);
  }
}

TEST(ClosestMatch, TieGoesToTheEarlierCandidate) {
  constexpr std::array<std::string_view, 2> kForward = {"abcd", "abce"};
  constexpr std::array<std::string_view, 2> kBackward = {"abce", "abcd"};
  EXPECT_EQ(closest_match("abc", kForward), "abcd");
  EXPECT_EQ(closest_match("abc", kBackward), "abce");
}

}  // namespace
