#pragma once

#include <cstdint>
#include <span>

namespace bmp {

// The one-dimensional run-length code of fax machines (ITU-T T.4): a line
// is a sequence of runs, alternately white and black, starting with white
// (a white run of 0 when the line starts black). A run of up to 63 pixels is
// one terminating code; a longer run is a make-up code for the multiple of
// 64 below it followed by a terminating code. Lines are separated by the
// end-of-line code, which fill bits of 0 may precede.
struct FaxCode {
  const char* bits;  // the code, first bit first
  std::uint16_t run;
};

enum class FaxColour { White, Black };

// Terminating codes (runs 0 to 63) and make-up codes (64 to 1728) of one
// colour, in order of their run.
std::span<const FaxCode> FaxTerminatingCodes(FaxColour colour);
std::span<const FaxCode> FaxMakeUpCodes(FaxColour colour);
// Make-up codes for 1792 to 2560, the same for both colours.
std::span<const FaxCode> FaxExtendedMakeUpCodes();

inline constexpr const char* kFaxEndOfLine = "000000000001";

}  // namespace bmp
