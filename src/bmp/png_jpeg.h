#pragma once

#include <cstdint>
#include <span>

#include "bmp/bmp_decoder.h"
#include "bmp/byte_source.h"

namespace bmp {

// Decoders of whole PNG and JPEG files, for pictures that a BMP file embeds
// and for PNG or JPEG input in its own right. They give the same Image as
// the BMP decoder, check the same DecodeLimits before allocating, and throw
// DecodeError with the same kinds: Truncated when the data ends early,
// Malformed when it is broken, Unsupported for a valid kind they do not
// read, TooLarge past the limits.

// Any PNG: 16-bit channels are cut to their high byte, palette and grey
// pictures expanded, interlaced ones deinterlaced. Gamma and colour profiles
// are not applied. Alpha (an alpha channel or a transparent colour) is kept only
// when asked for.
Image DecodePng(std::span<const std::uint8_t> file, const DecodeLimits& limits = DecodeLimits{},
                Alpha alpha = Alpha::Drop);

// The same, reading the PNG file from `source` only as far as its picture
// goes: whatever follows the image data is never read.
Image DecodePng(ByteSource& source, const DecodeLimits& limits = DecodeLimits{},
                Alpha alpha = Alpha::Drop);

// A baseline or progressive JPEG in grey, YCbCr, RGB, CMYK or YCCK (CMYK
// inverted as Adobe writes it when the file carries Adobe's marker).
Image DecodeJpeg(std::span<const std::uint8_t> file, const DecodeLimits& limits = DecodeLimits{});

// The same, reading the JPEG file from `source` only as far as its last
// scan of pixels.
Image DecodeJpeg(ByteSource& source, const DecodeLimits& limits = DecodeLimits{});

}  // namespace bmp
