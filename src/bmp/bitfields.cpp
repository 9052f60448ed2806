/*
 * Supplies the colour masks of 16- and 32-bit pixels, refuses masks that cannot be unpacked, and
 * prepares the scaling of a channel to 8 bits. ReadPictureFormat passes masks from the file or
 * from DefaultMasks through CheckBitMasks before they are used. ChannelScale relies on that check,
 * since a zero mask would leave it a maximum of 0 to divide by.
 */
#include "bmp/bitfields.h"

#include <bit>
#include <cstdio>
#include <iterator>
#include <string>

namespace bmp {
namespace {

std::string Hex(std::uint32_t value) {
  char text[11];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
  return text;
}

[[noreturn]] void FailMask(const std::string& reason) {
  throw DecodeError(DecodeError::Kind::Malformed, reason);
}

struct NamedMask {
  const char* name;
  std::uint32_t mask;
};

}  // namespace

BitMasks DefaultMasks(std::uint16_t bitCount) {
  if (bitCount == 16) return {0x7C00, 0x03E0, 0x001F};
  return {0x00FF0000, 0x0000FF00, 0x000000FF};
}

bool IsBgrx32(const BitMasks& masks, std::uint16_t bitCount) {
  const BitMasks plain = DefaultMasks(32);
  return bitCount == 32 && masks.red == plain.red && masks.green == plain.green &&
         masks.blue == plain.blue;
}

void CheckBitMasks(const BitMasks& masks, std::uint16_t bitCount) {
  const NamedMask named[] = {{"red", masks.red}, {"green", masks.green}, {"blue", masks.blue}};
  // Shifting a 32-bit value by 32 is undefined, so full-width pixels get their mask as a constant.
  const std::uint32_t pixelBits = bitCount >= 32 ? 0xFFFFFFFFu : (std::uint32_t{1} << bitCount) - 1;
  for (std::size_t i = 0; i < std::size(named); ++i) {
    const NamedMask& channel = named[i];
    const std::string name = std::string("the ") + channel.name + " mask";
    if (channel.mask == 0) FailMask(name + " is zero");
    if ((channel.mask & ~pixelBits) != 0) {
      FailMask(name + " " + Hex(channel.mask) + " has bits outside the " +
               std::to_string(bitCount) + " bits of a pixel");
    }
    // A single run shifted down is 2^n - 1, which shares no bit with its successor: 0x03E0 becomes
    // 0x1F, and 0x1F & 0x20 is 0. A gap shows up, as 0x05 & 0x06 is 4. The zero test above keeps
    // the shift below 32.
    const std::uint32_t run = channel.mask >> std::countr_zero(channel.mask);
    if ((run & (run + 1)) != 0)
      FailMask(name + " " + Hex(channel.mask) + " is not one run of bits");
    for (std::size_t j = 0; j < i; ++j) {
      if ((named[j].mask & channel.mask) != 0) {
        FailMask(name + " " + Hex(channel.mask) + " overlaps the " + named[j].name + " mask " +
                 Hex(named[j].mask));
      }
    }
  }
}

ChannelScale::ChannelScale(std::uint32_t mask)
    : mask_(mask), shift_(std::countr_zero(mask)), width_(std::popcount(mask)) {
  maximum_ = (std::uint64_t{1} << width_) - 1;
  // Scale divides by maximum_, so the table can be filled only after that is set.
  if (width_ <= kTableBits) {
    for (std::uint32_t value = 0; value <= maximum_; ++value) table_[value] = Scale(value);
  }
}

}  // namespace bmp
