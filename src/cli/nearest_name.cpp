/*
 * Picks the candidate closest to a mistyped word by filling an edit-distance table against each
 * name in turn; the result is an empty view when none is close enough or two share the lowest
 * count.
 */
#include "cli/nearest_name.h"

#include <algorithm>
#include <vector>

namespace cli {
namespace {

// The number of edits from `a` to `b`, a swap of neighbours counting as one.
std::size_t Edits(std::string_view a, std::string_view b) {
  const std::size_t width = b.size() + 1;
  std::vector<std::size_t> d((a.size() + 1) * width);
  const auto at = [&d, width](std::size_t i, std::size_t j) -> std::size_t& {
    return d[i * width + j];
  };
  for (std::size_t i = 0; i <= a.size(); ++i) at(i, 0) = i;
  for (std::size_t j = 0; j <= b.size(); ++j) at(0, j) = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + change});
      // A swap costs 1 here, counted on from the cell two back on both sides: "ab" to "ba" would
      // otherwise cost 2 changes.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
      }
    }
  }
  return at(a.size(), b.size());
}

}  // namespace

std::string_view NearestName(std::string_view typed, std::span<const std::string_view> names) {
  // Option names are short; a longer word is no misspelling of one.
  constexpr std::size_t kLongest = 64;
  if (typed.empty() || typed.size() > kLongest) return {};
  std::string_view best;
  // One past the most edits accepted: 9 letters allow 3, so bestEdits starts at 4. A name at
  // exactly 4 only sets tie, and best is still empty then.
  std::size_t bestEdits = std::max<std::size_t>(1, typed.size() / 3) + 1;
  bool tie = false;
  for (const std::string_view name : names) {
    const std::size_t edits = Edits(typed, name);
    if (edits < bestEdits) {
      best = name;
      bestEdits = edits;
      tie = false;
    } else if (edits == bestEdits) {
      tie = true;
    }
  }
  return tie ? std::string_view() : best;
}

}  // namespace cli
