#pragma once

#include <cstdint>
#include <span>

#include "bmp/bmp_decoder.h"
#include "bmp/bmp_header.h"
#include "bmp/palette.h"

namespace bmp {

// Decodes 1-bit pixels coded with the fax code of fax_codes.h (`data`, the
// file from format.pixelOffset on, first bit in the high bit of a byte) into
// a blank Image: white runs are palette index 0, black runs index 1, rows
// stored bottom row first. Throws DecodeError: Malformed for a code that is
// none of the table's or a run past the end of a row, Truncated when the data
// ends before the last row does.
void DecodeHuffman1D(std::span<const std::uint8_t> data, const PictureFormat& format,
                     const Palette& palette, Image& image);

}  // namespace bmp
