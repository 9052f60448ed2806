#pragma once

#include <cstdint>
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

// 1, 2, 4 or 8 bits of palette index per pixel, into a blank Image.
void DecodeIndexedRows(std::span<const std::uint8_t> file, const PictureFormat& format,
                       const Palette& palette, Image& image);

// 16 or 32 bits per pixel split by format.masks, into a blank Image, and
// the opacity too when the Image has an alpha plane.
void DecodeMaskedRows(std::span<const std::uint8_t> file, const PictureFormat& format,
                      Image& image);

// 64 bits per pixel: blue, green, red and alpha as signed 16-bit numbers
// with 13 fraction bits (8192 is full intensity) in linear light. Colours are
// clamped to 0..1 and brought to 8-bit sRGB; alpha, kept only when the Image
// has an alpha plane, is scaled linearly.
void DecodeRgba64Rows(std::span<const std::uint8_t> file, const PictureFormat& format,
                      Image& image);

}  // namespace bmp
