#pragma once

#include <cstdint>
#include <span>

#include "bmp/bmp_decoder.h"
#include "bmp/bmp_header.h"
#include "bmp/palette.h"

namespace bmp {

// Decodes the RLE8, RLE4 or RLE24 stream that starts at format.pixelOffset
// into a blank (black) Image, so the pixels the stream skips stay black.
// The stream is stored bottom row first. Throws DecodeError: Malformed for a
// run, delta or end of line that leaves the picture, Truncated when the file
// ends before the picture does.
void DecodeRle(std::span<const std::uint8_t> file, const PictureFormat& format,
               const Palette& palette, Image& image);

}  // namespace bmp
