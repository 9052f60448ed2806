#pragma once

#include <cstdint>
#include <span>

#include "bmp/bmp_decoder.h"
#include "bmp/bmp_header.h"
#include "bmp/palette.h"

namespace bmp {

// Decodes the RLE8, RLE4 or RLE24 stream `data` (the file from
// format.pixelOffset on) into a blank (black) Image, so the pixels the
// stream skips stay black. The stream is stored bottom row first. The pixels
// of a run past the right edge are dropped. Throws DecodeError: Malformed
// for a run, delta or end of line past the last row or a delta past the
// right edge, Truncated when the file ends before the picture does.
void DecodeRle(std::span<const std::uint8_t> data, const PictureFormat& format,
               const Palette& palette, Image& image);

}  // namespace bmp
