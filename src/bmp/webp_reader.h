#pragma once

#include "bmp/bmp_decoder.h"
#include "bmp/byte_source.h"
#include "bmp/input_kinds.h"

namespace bmp {

// Decodes a WebP file (lossy or lossless, still or animated) read from
// `source` through libwebp: every frame of an animation composed on its
// canvas as libwebp's animation decoder composes it (blending and disposal
// as each frame asks, the canvas starting transparent). Opacity is kept only
// when asked for and some pixel of some frame is not opaque; without it
// transparent pixels keep the colour the decoder gives them.
//
// Refused as TooLarge from the file's headers, before libwebp allocates its
// canvas: a canvas of more pixels than `limits` allow, more than kMaxFrames
// frames, or frames x canvas pixels past the limit. Throws DecodeError
// (Truncated where the file ends early) and what the source's
// RethrowFailure throws.
Frames DecodeWebp(ByteSource& source, const DecodeLimits& limits = DecodeLimits{},
                  Alpha alpha = Alpha::Drop);

}  // namespace bmp
