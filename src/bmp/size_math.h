#pragma once

#include <cstdint>
#include <limits>
#include <optional>

namespace bmp {

// Sizes derived from header fields are computed in 64 bits, and these say
// when even that is not enough, so no product wraps before it is checked.
constexpr std::optional<std::uint64_t> CheckedMul(std::uint64_t a, std::uint64_t b) {
  if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a) return std::nullopt;
  return a * b;
}

constexpr std::optional<std::uint64_t> CheckedAdd(std::uint64_t a, std::uint64_t b) {
  if (b > std::numeric_limits<std::uint64_t>::max() - a) return std::nullopt;
  return a + b;
}

}  // namespace bmp
