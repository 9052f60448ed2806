#pragma once

#include "bmp/bmp_decoder.h"
#include "bmp/byte_source.h"
#include "bmp/input_kinds.h"

namespace bmp {

// Decodes the first picture of a Netpbm file read from `source`: PBM (P1
// plain, P4 raw; 1 is black), PGM (P2, P5), PPM (P3, P6) and PAM (P7 of
// depth 1 to 4: grey, grey and alpha, RGB, RGB and alpha; a depth past 4
// is refused). Samples of any maximum value up to 65535 are scaled to 8 bits
// as netpbm's pnmdepth does, rounding to nearest. Opacity is kept only when
// asked for and the picture carries it. The size is checked against
// `limits`, and a raw picture's data against the input, before anything is
// allocated. Throws DecodeError and what the source's RethrowFailure throws.
Frames DecodeNetpbm(ByteSource& source, const DecodeLimits& limits = DecodeLimits{},
                    Alpha alpha = Alpha::Drop);

}  // namespace bmp
