/*
 * Turns a BMP colour table into pixel words for lookup by index; a table of more than 256 entries
 * is cut to 256.
 */
#include "bmp/palette.h"

#include <algorithm>

#include "bmp/pixel_store.h"

namespace bmp {

Palette Palette::Read(std::span<const std::uint8_t> file, const PaletteLayout& layout) {
  Palette palette;
  const std::size_t entries = std::min(layout.entries, palette.entries_.size());
  const std::span<const std::uint8_t> table =
      file.subspan(layout.offset, entries * layout.entrySize);
  for (std::size_t i = 0; i < entries; ++i) {
    const std::uint8_t* entry = table.data() + i * layout.entrySize;
    // With four-byte entries, the last byte is ignored.
    palette.entries_[i] = PixelWord(entry[0], entry[1], entry[2]);
  }
  return palette;
}

}  // namespace bmp
