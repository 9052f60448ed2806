#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "bmp/bmp_header.h"

namespace bmp {

// The colour of every possible index as the three bytes of a 24-bit pixel
// (blue, green, red). Indices the file's palette does not reach are black, so
// any index a pixel holds is safe to look up.
class Palette {
 public:
  using Entry = std::array<std::uint8_t, 3>;

  static Palette Read(std::span<const std::uint8_t> file, const PaletteLayout& layout);

  const Entry& operator[](std::uint8_t index) const { return entries_[index]; }

 private:
  std::array<Entry, 256> entries_{};
};

}  // namespace bmp
