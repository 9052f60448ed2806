#pragma once

#include <span>
#include <string_view>

namespace cli {

// The one of `names` that `typed` most likely misspells: the closest by
// edits (a letter added, left out, changed, or two letters swapped), if
// that is at most a third of `typed` and no other is as close; else empty.
std::string_view NearestName(std::string_view typed, std::span<const std::string_view> names);

}  // namespace cli
