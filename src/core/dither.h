#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace core {

// Packs the rows of a picture into one 8-bit layout by Floyd-Steinberg error
// diffusion, for pictures whose smooth shades would otherwise show as bands.
//
// Each channel of a pixel, plus the error carried to it, is clamped to 0-255
// and replaced by the nearest level that the display will show for the
// channel's bit depth (levels as ShownLevel gives them; a tie goes to the
// darker level). What the display will show differs from the wanted value by
// the error, which goes on to the neighbours not yet packed: 7/16 to the next
// pixel in the row, 3/16, 5/16 and 1/16 to the three below, behind, under and
// ahead. Rows run left to right and right to left in turn (a serpentine
// scan), so the error does not drift to one side. Errors are kept in
// sixteenths and rounded when added, so the result is exact and repeatable.
class FloydSteinberg {
 public:
  // An unknown layout code packs every pixel to 0, as PackPixel does.
  FloydSteinberg(std::uint8_t code, std::int32_t width);

  // Packs the next row down, `width` pixels of blue, green, red, into
  // `packed`, `width` bytes. The first call packs the top row.
  void PackRow(const std::uint8_t* row, std::uint8_t* packed);

 private:
  struct Channel {
    std::uint8_t shift = 0;                // where the channel's bits sit in the byte
    std::array<std::uint8_t, 256> code{};  // the nearest shown level's bits for each value
    std::array<std::uint8_t, 256> shown{};
  };

  std::int32_t width_;
  std::array<Channel, 3> channels_;  // blue, green, red
  bool known_;
  bool leftToRight_ = true;
  // The errors carried into this row and the next, in sixteenths, three per
  // pixel with one pixel of room at either end.
  std::vector<std::int16_t> thisRow_;
  std::vector<std::int16_t> nextRow_;
};

}  // namespace core
