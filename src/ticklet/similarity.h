// String similarity for "did you mean" tips on mistyped option names. Only
// measures and picks; it knows nothing about options or how tips are shown.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

/// Jaro similarity of two UTF-8 texts, compared code point by code point:
/// 1.0 for equal texts (two empty ones included), 0.0 when nothing matches.
/// One change from the textbook window: characters may match at least one
/// position apart, so a swapped pair in a three-letter word ("nwe" for "new")
/// still counts; for texts of four or more characters the window is the
/// usual max(len)/2 - 1.
double jaro_similarity(std::string_view a, std::string_view b);

/// The candidate most similar to `typed`, if its similarity is above 0.7.
/// Scores are compared as exact fractions (a score of exactly 0.7 is not
/// enough); on a tie the earlier candidate wins. Candidates are short names
/// such as option names; `typed` may be of any length.
std::optional<std::string> closest_match(std::string_view typed,
                                         std::span<const std::string_view> candidates);
