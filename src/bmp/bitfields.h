#pragma once

#include <array>
#include <cstdint>

#include "bmp/bmp_header.h"

namespace bmp {

// The channels of uncompressed 16-bit (5-5-5) and 32-bit (8-8-8) pixels.
BitMasks DefaultMasks(std::uint16_t bitCount);

// True for 32-bit masks that put blue, green and red in the first three bytes
// of the pixel, which can then be copied instead of unpacked.
bool IsBgrx32(const BitMasks& masks, std::uint16_t bitCount);

// Throws DecodeError (Malformed) unless each mask is one non-empty run of
// bits within the pixel's `bitCount` bits and no two masks share a bit.
void CheckBitMasks(const BitMasks& masks, std::uint16_t bitCount);

// One colour channel of a masked pixel, scaled to 8 bits as
// value * 255 / maximum, rounded to nearest: a set 1-bit channel gives 255, a
// 5-bit value of 16 gives 132, and a 10-bit channel keeps its exact ratio.
class ChannelScale {
 public:
  explicit ChannelScale(std::uint32_t mask);  // a mask CheckBitMasks accepted

  // True for a channel of exactly eight bits, whose value needs no scaling.
  bool IsWholeByte() const { return width_ == 8; }
  int Shift() const { return shift_; }
  // True when Lookup may be used instead of Compute.
  bool HasTable() const { return width_ <= kTableBits; }

  std::uint8_t Lookup(std::uint32_t pixel) const { return table_[(pixel & mask_) >> shift_]; }
  std::uint8_t Compute(std::uint32_t pixel) const { return Scale((pixel & mask_) >> shift_); }

 private:
  // Channels up to this wide are looked up; wider ones, rare in practice,
  // are computed per pixel.
  static constexpr int kTableBits = 12;

  std::uint8_t Scale(std::uint32_t value) const {
    return static_cast<std::uint8_t>((std::uint64_t{value} * 255 + maximum_ / 2) / maximum_);
  }

  std::uint32_t mask_ = 0;
  int shift_ = 0;
  int width_ = 0;
  std::uint64_t maximum_ = 1;
  std::array<std::uint8_t, std::size_t{1} << kTableBits> table_{};
};

}  // namespace bmp
