#pragma once

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace vcl {

// Maps a 64-bit scroll range onto a scroll bar, which counts in int: ranges
// that fit are taken as they are, longer ones are scaled down, keeping both
// ends reachable.
class ScrollScale {
 public:
  explicit ScrollScale(std::int64_t maximum) : maximum_(std::max<std::int64_t>(maximum, 0)) {}

  int BarMaximum() const { return static_cast<int>(std::min<std::int64_t>(maximum_, INT_MAX)); }

  int ToBar(std::int64_t value) const {
    value = std::clamp<std::int64_t>(value, 0, maximum_);
    if (maximum_ <= INT_MAX) return static_cast<int>(value);
    return static_cast<int>(std::llround(static_cast<long double>(value) * INT_MAX / maximum_));
  }

  std::int64_t FromBar(int value) const {
    value = std::clamp(value, 0, BarMaximum());
    if (maximum_ <= INT_MAX) return value;
    return std::llround(static_cast<long double>(value) * maximum_ / INT_MAX);
  }

 private:
  std::int64_t maximum_;
};

}  // namespace vcl
