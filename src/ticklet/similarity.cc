// Jaro similarity over code points. Invalid UTF-8 is decoded lossily first,
// so every byte sequence has a defined score.
#include "similarity.h"

#include <algorithm>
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

}  // namespace

double jaro_similarity(std::string_view a_text, std::string_view b_text) {
  const std::vector<char32_t> a = code_points(to_utf8_lossy(a_text));
  const std::vector<char32_t> b = code_points(to_utf8_lossy(b_text));
  if (a.empty() && b.empty()) return 1.0;
  if (a.empty() || b.empty()) return 0.0;

  const size_t longer = std::max(a.size(), b.size());
  const size_t window = longer / 2 > 1 ? longer / 2 - 1 : 1;

  std::vector<bool> a_matched(a.size(), false);
  std::vector<bool> b_matched(b.size(), false);
  size_t matches = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const size_t from = i > window ? i - window : 0;
    const size_t to = std::min(b.size(), i + window + 1);
    for (size_t j = from; j < to; ++j) {
      if (!b_matched[j] && a[i] == b[j]) {
        a_matched[i] = b_matched[j] = true;
        ++matches;
        break;
      }
    }
  }
  if (matches == 0) return 0.0;

  // Matched characters that appear in a different order, counted in pairs.
  size_t out_of_order = 0;
  for (size_t i = 0, j = 0; i < a.size(); ++i) {
    if (!a_matched[i]) continue;
    while (!b_matched[j]) ++j;
    if (a[i] != b[j]) ++out_of_order;
    ++j;
  }
  const double m = static_cast<double>(matches);
  const double transpositions = static_cast<double>(out_of_order / 2);
  return (m / static_cast<double>(a.size()) + m / static_cast<double>(b.size()) +
          (m - transpositions) / m) /
         3.0;
}

std::optional<std::string> closest_match(std::string_view typed,
                                         std::span<const std::string_view> candidates) {
  constexpr double kThreshold = 0.7;
  std::optional<std::string> best;
  double best_score = kThreshold;
  for (std::string_view candidate : candidates) {
    const double score = jaro_similarity(typed, candidate);
    if (score > best_score) {
      best_score = score;
      best = std::string(candidate);
    }
  }
  return best;
}
