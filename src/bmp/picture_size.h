#pragma once

#include <cstdint>

#include "bmp/bmp_decoder.h"

namespace bmp {

// Throws DecodeError (TooLarge) when a picture of width x height pixels
// exceeds `limits`; every decoder asks before it allocates.
void CheckPictureSize(std::uint64_t width, std::uint64_t height, const DecodeLimits& limits);

}  // namespace bmp
