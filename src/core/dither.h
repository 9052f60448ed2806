#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/pack_pixel.h"
#include "core/pixel_format.h"

namespace core {

// The ways of spreading rounding error that Dither offers.
enum class DitherKind : std::uint8_t { FloydSteinberg, Atkinson, Ordered };

// Packs the rows of a picture into one pixel format so that smooth shades do
// not show as bands, in one of three ways.
//
// Each colour channel of a pixel, plus what the way adds to it, is clamped
// to 0-255 and replaced by the nearest level that the display will show for
// the channel's bit depth (levels as ShownLevel gives them; a tie goes to
// the darker level). Grey works on the pixel's luma taken in sixteenths of a
// level (LumaSixteenths), colours in whole levels; a channel that keeps all
// 8 bits has nothing to spread, and alpha keeps its top bits as it does
// undithered.
//
// - Floyd-Steinberg: what the display will show differs from the wanted
//   value by the error, which goes on to the neighbours not yet packed: 7/16
//   to the next pixel in the row, 3/16, 5/16 and 1/16 to the three below,
//   behind, under and ahead. Rows run left to right and right to left in
//   turn (a serpentine scan), so the error does not drift to one side.
// - Atkinson: 1/8 of the error to each of the next two pixels in the row,
//   the three below (behind, under, ahead) and the one two rows under; the
//   other 2/8 are dropped, which keeps light and dark areas clean. Rows run
//   left to right.
// - Ordered: no error is carried; pixel (x, y) adds (2 M - 15) / 32 of the
//   step between two shown levels (255 / (2^bits - 1) levels, in the
//   channel's units, truncated towards 0), where M is the Bayer 4 x 4 matrix
//   at (x mod 4, y mod 4), rows 0 8 2 10 / 12 4 14 6 / 3 11 1 9 / 15 7 13 5.
//
// Errors are kept in sixteenths and rounded when added (halves upwards), so
// the result is exact and repeatable.
class Dither {
 public:
  Dither(DitherKind kind, const PixelEncoding& encoding, std::int32_t width);

  // Packs the next row down, `width` pixels of blue, green, red with their
  // opacity in `alpha` (nullptr for an opaque row), into `packed`,
  // PixelRowBytes(format, width) bytes (a pixel below a byte in a byte of its
  // own). The first call packs the top row.
  void PackRow(const std::uint8_t* row, const std::uint8_t* alpha, std::uint8_t* packed);

 private:
  // One channel that is dithered.
  struct Diffused {
    bool grey = false;          // the pixel's luma, else one of its colours
    std::ptrdiff_t offset = 0;  // that colour's place in a pixel of the row
    std::uint8_t shift = 0;     // where its bits sit in the packed value
    int scale = 1;              // its values in 1/scale of a level: 1, or 16 for grey
    // By wanted value (0 to 255 * scale): the nearest shown level's bits,
    // and that level in 1/scale of a level.
    std::vector<std::uint8_t> code;
    std::vector<int> shown;
    std::array<int, 16> ordered{};  // what the ordered way adds, by Bayer matrix value
  };

  // The row packer of one way, its shares of the error known to the
  // compiler.
  template <DitherKind kKind>
  void PackRowAs(const std::uint8_t* row, const std::uint8_t* alpha, std::uint8_t* packed);

  DitherKind kind_;
  PixelEncoding encoding_;
  std::int32_t width_;
  std::vector<Diffused> channels_;
  PixelPacker undithered_;  // the channels kept as they are (alpha)
  bool leftToRight_ = true;
  std::int32_t y_ = 0;
  // The errors carried into this row and the two below, in sixteenths, one
  // per dithered channel of each pixel, with two pixels of room at either
  // end.
  std::array<std::vector<int>, 3> errors_;
};

}  // namespace core
