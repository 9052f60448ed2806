#pragma once

#include <cstdint>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "bmp/bmp_header.h"
#include "bmp/palette.h"

namespace bmp {

// A BMP picture taken apart: its checked headers, its colour table and its
// pixel data, which `bytes` holds from format.pixelOffset on (the whole file
// for Decode, the pixel data alone, from offset 0, for a picture read from
// an input). Nothing else of the file is needed to decode it.
struct BmpParts {
  PictureFormat format;
  Palette palette;
  std::vector<std::uint8_t> bytes;
};

// Decodes the picture `parts` holds, as Decode does a whole file. An
// uncompressed 24-bit picture keeps `parts.bytes` as its storage. Throws
// DecodeError.
Image DecodeParts(BmpParts parts, const DecodeLimits& limits = DecodeLimits{},
                  Alpha alpha = Alpha::Drop);

}  // namespace bmp
