#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "bmp/bmp_header.h"
#include "bmp/palette.h"

namespace bmp {

// Decoders for pictures stored without compression. ReadPictureFormat has
// checked that every row they read lies inside the file.

// A 24-bit picture needs no conversion: the Image keeps the file's bytes and
// reads its rows where they lie.
Image AdoptBgr24Rows(std::vector<std::uint8_t> file, const PictureFormat& format);

// Turns one stored row of an uncompressed picture into format.width pixels of
// blue, green, red: (stored row, out). Opacity is left to the caller.
using RowConverter = std::function<void(const std::uint8_t*, std::uint8_t*)>;

// The converter for an uncompressed picture of `format`: palette indices of
// 1, 2, 4 or 8 bits (looked up in `palette`), 16 or 32 bits split by
// format.masks, 64 bits of linear light, or 24 bits copied. Throws
// DecodeError (Unsupported) for a bit count its encoding does not have.
RowConverter MakeRowConverter(const PictureFormat& format, const Palette& palette);

// Every row of an uncompressed indexed, masked or 64-bit picture (its pixels
// in `file` from format.pixelOffset on, its indices looked up in `palette`) into a blank
// Image, and the opacity too when the Image has an alpha plane. 64-bit
// pictures hold blue, green, red and alpha as signed 16-bit numbers with 13
// fraction bits (8192 is full intensity) in linear light: colours are clamped
// to 0..1 and brought to 8-bit sRGB, alpha scaled linearly.
void DecodeUncompressedRows(std::span<const std::uint8_t> file, const PictureFormat& format,
                            const Palette& palette, Image& image);

}  // namespace bmp
