#pragma once

#include <cstddef>

#include "bmp/bmp_decoder.h"
#include "bmp/byte_source.h"
#include "bmp/input_kinds.h"

namespace bmp {

// Decodes a GIF file (87a or 89a) read from `source`: every frame composed
// on the logical screen as a viewer shows it, each frame drawn at its offset
// and cut at the screen's edges, its transparent colour leaving what lies
// beneath, and then disposed of as it asks (left, cleared to transparent, or
// the screen restored to what it was before the frame). The screen starts
// transparent. Opacity is kept only when asked for and some pixel of some
// frame is transparent; without it transparent pixels are black.
//
// Refused as TooLarge before anything of that size is allocated or decoded:
// a screen of more pixels than `limits` allow, more than kMaxFrames
// frames, frames x screen pixels past the limit, or frames that together
// cover more pixels than it. Throws DecodeError (Truncated where the data
// ends inside a frame) and what the source's RethrowFailure throws.
Frames DecodeGif(ByteSource& source, const DecodeLimits& limits = DecodeLimits{},
                 Alpha alpha = Alpha::Drop);

}  // namespace bmp
