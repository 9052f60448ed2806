/*
 * Derives from the pixel limit how long an input may be and which dimensions are accepted.
 */
#include "bmp/picture_size.h"

#include <string>

#include "bmp/size_math.h"

namespace bmp {
namespace {

// Headers, colour tables and the metadata an embedded PNG or JPEG may carry.
constexpr std::uint64_t kInputBytesBesidePixels = std::uint64_t{16} << 20;

}  // namespace

std::uint64_t MaxInputBytes(const DecodeLimits& limits) {
  // Allows 8 bytes a pixel: a limit of 1000 pixels gives 8000 + 16777216 = 16785216 bytes.
  // Overflow in either step yields UINT64_MAX.
  const auto pixelBytes = CheckedMul(limits.maxPixels, 8);
  const auto total = pixelBytes ? CheckedAdd(*pixelBytes, kInputBytesBesidePixels) : std::nullopt;
  return total.value_or(UINT64_MAX);
}

void CheckPictureSize(std::uint64_t width, std::uint64_t height, const DecodeLimits& limits) {
  const auto pixels = CheckedMul(width, height);
  // A product that overflows is refused too; exactly maxPixels passes, as does a zero side.
  if (!pixels || *pixels > limits.maxPixels) {
    throw DecodeError(DecodeError::Kind::TooLarge,
                      "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels, more than the " + std::to_string(limits.maxPixels) +
                          " pixels this program accepts");
  }
}

}  // namespace bmp
