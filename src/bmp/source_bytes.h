#pragma once

#include <cstdint>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "bmp/byte_source.h"

namespace bmp {

// Everything `source` gives, for a decoder that needs its input whole;
// refused as TooLarge once it goes on past MaxInputBytes(limits). Throws
// what the source's RethrowFailure throws.
std::vector<std::uint8_t> ReadToEnd(ByteSource& source, const DecodeLimits& limits);

}  // namespace bmp
