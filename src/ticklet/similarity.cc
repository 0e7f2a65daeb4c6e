// Jaro similarity over code points. Invalid UTF-8 is decoded lossily first,
// so every byte sequence has a defined score.
#include "similarity.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "text.h"

namespace {

// Code points of valid UTF-8 (the caller repairs the text first).
std::vector<char32_t> code_points(std::string_view utf8) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t value = length == 1   ? lead
                     : length == 2 ? lead & 0x1F
                     : length == 3 ? lead & 0x0F
                                   : lead & 0x07;
    for (size_t k = 1; k < length && i + k < utf8.size(); ++k) {
      value = (value << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    out.push_back(value);
    i += length;
  }
  return out;
}

// What the Jaro score is made of: the two lengths, the characters matched
// within the window and the matched characters out of order, in pairs.
struct JaroCounts {
  uint64_t a_length = 0;
  uint64_t b_length = 0;
  uint64_t matches = 0;
  uint64_t transpositions = 0;
};

JaroCounts jaro_counts(const std::vector<char32_t>& a, const std::vector<char32_t>& b) {
  JaroCounts counts{a.size(), b.size(), 0, 0};
  const size_t longer = std::max(a.size(), b.size());
  const size_t window = longer / 2 > 1 ? longer / 2 - 1 : 1;

  std::vector<bool> a_matched(a.size(), false);
  std::vector<bool> b_matched(b.size(), false);
  for (size_t i = 0; i < a.size(); ++i) {
    const size_t from = i > window ? i - window : 0;
    const size_t to = std::min(b.size(), i + window + 1);
    for (size_t j = from; j < to; ++j) {
      if (!b_matched[j] && a[i] == b[j]) {
        a_matched[i] = b_matched[j] = true;
        ++counts.matches;
        break;
      }
    }
  }
  uint64_t out_of_order = 0;
  for (size_t i = 0, j = 0; i < a.size(); ++i) {
    if (!a_matched[i]) continue;
    while (!b_matched[j]) ++j;
    if (a[i] != b[j]) ++out_of_order;
    ++j;
  }
  counts.transpositions = out_of_order / 2;
  return counts;
}

// The score as an exact fraction, so that the threshold and ties are decided
// without rounding: (m/a + m/b + (m-t)/m) / 3 = (m*m*b + m*m*a + (m-t)*a*b) / (3*a*b*m).
// Only for short texts (closest_match() keeps them short), where nothing overflows.
struct Fraction {
  uint64_t numerator;
  uint64_t denominator;
};

Fraction jaro_fraction(const JaroCounts& c) {
  const uint64_t m = c.matches;
  return {
      m * m * c.b_length + m * m * c.a_length + (m - c.transpositions) * c.a_length * c.b_length,
      3 * c.a_length * c.b_length * m};
}

}  // namespace

double jaro_similarity(std::string_view a_text, std::string_view b_text) {
  const std::vector<char32_t> a = code_points(to_utf8_lossy(a_text));
  const std::vector<char32_t> b = code_points(to_utf8_lossy(b_text));
  if (a.empty() && b.empty()) return 1.0;
  const JaroCounts c = jaro_counts(a, b);
  if (c.matches == 0) return 0.0;
  const auto m = static_cast<double>(c.matches);
  return (m / static_cast<double>(c.a_length) + m / static_cast<double>(c.b_length) +
          (m - static_cast<double>(c.transpositions)) / m) /
         3.0;
}

std::optional<std::string> closest_match(std::string_view typed,
                                         std::span<const std::string_view> candidates) {
  const std::vector<char32_t> typed_points = code_points(to_utf8_lossy(typed));
  std::optional<std::string> best;
  Fraction best_score{7, 10};  // to beat: 0.7
  for (std::string_view candidate : candidates) {
    const std::vector<char32_t> candidate_points = code_points(to_utf8_lossy(candidate));
    // At most b of a characters can match, so the score is at most
    // (b/a + 1 + 1) / 3, which is not above 0.7 once a >= 10*b. Skipping
    // those also keeps the fractions small, whatever the argument's length.
    if (typed_points.size() >= 10 * candidate_points.size()) continue;
    const JaroCounts counts = jaro_counts(typed_points, candidate_points);
    if (counts.matches == 0) continue;
    const Fraction score = jaro_fraction(counts);
    if (score.numerator * best_score.denominator > best_score.numerator * score.denominator) {
      best_score = score;
      best = std::string(candidate);
    }
  }
  return best;
}
