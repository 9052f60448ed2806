#pragma once

#include <array>
#include <cstdint>

#include "core/bgr_layout.h"

namespace core {

// A colour at 8 bits a channel.
struct Bgr24 {
  std::uint8_t blue = 0;
  std::uint8_t green = 0;
  std::uint8_t red = 0;
  friend bool operator==(const Bgr24&, const Bgr24&) = default;
};

// The 8-bit level that a display shows for a channel of which only the top
// `bits` bits were kept: those bits repeated down through the low bits, as a
// display widens them, so that all ones give 0xFF and all zeros stay 0x00
// (the three bits 101 show as 0xB6).
constexpr std::uint8_t ShownLevel(std::uint8_t channel, std::uint8_t bits) {
  if (bits == 0) return 0;
  const unsigned kept = channel & (0xFF00u >> bits) & 0xFFu;
  unsigned level = 0;
  for (unsigned shift = 0; shift < 8; shift += bits) level |= kept >> shift;
  return static_cast<std::uint8_t>(level);
}

// The colour a display shows for the byte `packed` of `layout`.
constexpr Bgr24 ShownColour(const BgrLayout& layout, std::uint8_t packed) {
  const unsigned byte = packed;
  return {ShownLevel(static_cast<std::uint8_t>(byte), layout.blueBits),
          ShownLevel(static_cast<std::uint8_t>(byte << layout.blueBits), layout.greenBits),
          ShownLevel(static_cast<std::uint8_t>(byte << (layout.blueBits + layout.greenBits)),
                     layout.redBits)};
}

// The shown colour of every byte of `layout`, indexed by the byte.
constexpr std::array<Bgr24, 256> ShownColours(const BgrLayout& layout) {
  std::array<Bgr24, 256> colours{};
  for (unsigned byte = 0; byte < colours.size(); ++byte) {
    colours[byte] = ShownColour(layout, static_cast<std::uint8_t>(byte));
  }
  return colours;
}

}  // namespace core
