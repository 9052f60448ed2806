#pragma once

#include <cstddef>
#include <cstdint>

#include "core/bit_rows.h"
#include "core/pixel_format.h"

namespace core {

// A picture of `width` x `height` pixels as it is packed: `rows` rows of
// `bytesPerRow` bytes each, top row first (a row is a page of 8 pixel rows
// where the layout scans pages). Every output gives the picture's
// size and writes the packed rows.
struct PackedShape {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::size_t bytesPerRow = 0;
  std::int32_t rows = 0;

  // A picture packed one byte a pixel, a row a pixel row, as the window
  // lists it.
  static constexpr PackedShape OneBytePerPixel(std::int32_t width, std::int32_t height) {
    return {width, height, width > 0 ? static_cast<std::size_t>(width) : 0, height};
  }

  // A picture packed in `encoding`, laid out as `layout` says: a row a pixel
  // row, or a row a page of 8 pixel rows, one byte a column.
  static constexpr PackedShape Of(const PixelEncoding& encoding, std::int32_t width,
                                  std::int32_t height, const RowLayout& layout = {}) {
    if (layout.scan == Scan::Pages) {
      const std::size_t columns = width > 0 ? static_cast<std::size_t>(width) : 0;
      return {width, height, Aligned(columns, layout.rowAlign),
              height > 0 ? (height + kRowsPerPage - 1) / kRowsPerPage : 0};
    }
    return {width, height, Aligned(BytesPerRow(encoding, width), layout.rowAlign), height};
  }

  // Bytes of all the rows.
  constexpr std::uint64_t Bytes() const {
    if (width <= 0 || height <= 0) return 0;
    return static_cast<std::uint64_t>(bytesPerRow) * static_cast<std::uint64_t>(rows);
  }
};

}  // namespace core
