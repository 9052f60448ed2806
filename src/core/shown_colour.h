#pragma once

#include <cstdint>

#include "core/pixel_format.h"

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

// The level shown for `field` of the packed value `value`, widened back to
// 8 bits as `widening` says.
constexpr std::uint8_t ShownField(Widening widening, const ChannelBits& field,
                                  std::uint32_t value) {
  const std::uint32_t kept = value >> field.shift & ((1u << field.bits) - 1);
  switch (widening) {
    case Widening::BitReplication:
      return ShownLevel(static_cast<std::uint8_t>(kept << (8 - field.bits)), field.bits);
  }
  return 0;
}

// What a display shows for the packed value `value` of `format`, and its
// opacity: each channel widened back to 8 bits; grey shows on all three
// colours; a format without alpha is opaque.
struct ShownPixel {
  Bgr24 colour;
  std::uint8_t alpha = 0xFF;
  friend bool operator==(const ShownPixel&, const ShownPixel&) = default;
};

constexpr ShownPixel Shown(const PixelFormat& format, std::uint32_t value) {
  ShownPixel shown;
  for (const ChannelBits& field : ChannelsOf(format)) {
    const std::uint8_t level = ShownField(format.widening, field, value);
    switch (field.channel) {
      case Channel::Red: shown.colour.red = level; break;
      case Channel::Green: shown.colour.green = level; break;
      case Channel::Blue: shown.colour.blue = level; break;
      case Channel::Grey: shown.colour = {level, level, level}; break;
      case Channel::Alpha: shown.alpha = level; break;
      case Channel::Index: break;  // shown as its palette's colour, which the caller knows
    }
  }
  return shown;
}

}  // namespace core
