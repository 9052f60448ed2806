#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "bmp/bmp_decoder.h"

namespace metafile {

// Decodes the bitmaps a metafile carries, through the BMP decoder, within a
// budget of pixels for the whole playback: a small file may describe many
// large bitmaps, and each would otherwise be decoded in full.
class DibDecoder {
 public:
  // A bitmap header with its colour table, and the pixels stored apart.
  std::shared_ptr<const bmp::Image> Decode(std::span<const std::uint8_t> info,
                                           std::span<const std::uint8_t> bits);
  // A bitmap header, colour table and pixels in one block.
  std::shared_ptr<const bmp::Image> DecodePacked(std::span<const std::uint8_t> dib);

 private:
  std::shared_ptr<const bmp::Image> DecodeFile(std::vector<std::uint8_t> file);

  // Per bitmap and in all: 16 Mpixel and 64 Mpixel.
  std::uint64_t remainingPixels_ = std::uint64_t{1} << 26;
};

}  // namespace metafile
