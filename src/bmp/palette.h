#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "bmp/bmp_header.h"
#include "core/shown_colour.h"

namespace bmp {

// The colour of every possible index as a pixel word (see pixel_store.h).
// Indices the file's palette does not reach are black, so any index a pixel
// holds is safe to look up.
class Palette {
 public:
  static Palette Read(std::span<const std::uint8_t> file, const PaletteLayout& layout);

  std::uint32_t operator[](std::uint8_t index) const { return entries_[index]; }
  // The colour of every index, for packing palette pictures by index.
  std::array<core::Bgr24, 256> Colours() const {
    std::array<core::Bgr24, 256> colours;
    for (std::size_t index = 0; index < colours.size(); ++index) {
      const std::uint32_t word = entries_[index];
      colours[index] = {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
                        static_cast<std::uint8_t>(word >> 16)};
    }
    return colours;
  }

 private:
  std::array<std::uint32_t, 256> entries_{};
};

}  // namespace bmp
