#pragma once

#include <array>
#include <cstdint>

#include "core/bgr_layout.h"
#include "core/luma.h"
#include "core/pixel_format.h"

namespace core {

// The masks and shifts that pack a pixel into one format, derived from its
// channels: each channel keeps its top bits (grey those of the pixel's
// luma), moved to where the format holds them. A format's channels never
// overlap, so the parts are combined by OR.
class PixelPacker {
 public:
  static constexpr PixelPacker For(const PixelFormat& format) {
    PixelPacker packer;
    for (const ChannelBits& field : ChannelsOf(format)) {
      packer.places_[static_cast<std::size_t>(field.channel)] = {
          TopBits(field.bits), static_cast<std::int8_t>(field.shift + field.bits - 8)};
    }
    return packer;
  }

  // The window's layout `code`; an unknown code packs every pixel to 0.
  static constexpr PixelPacker For(std::uint8_t code) {
    const BgrLayout* layout = FindBgrLayout(code);
    return layout != nullptr ? For(*layout) : PixelPacker{};
  }

  // b0, b1, b2 are blue, green, red in the order a 24-bit row stores them;
  // `alpha` the pixel's opacity (255 opaque).
  constexpr std::uint32_t Pack(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                               std::uint8_t alpha = 0xFF) const {
    std::uint32_t value = Put(b0, Channel::Blue) | Put(b1, Channel::Green) | Put(b2, Channel::Red) |
                          Put(alpha, Channel::Alpha);
    if (Of(Channel::Grey).mask != 0) value |= Put(Luma(b2, b1, b0), Channel::Grey);
    return value;
  }

 private:
  // Where one channel goes: its kept bits, and how far they move, to the
  // left where positive and to the right where negative.
  struct Place {
    std::uint8_t mask = 0;
    std::int8_t shift = 0;
  };

  // The `count` most significant bits of a byte: truncation, never rounding.
  static constexpr std::uint8_t TopBits(std::uint8_t count) {
    return static_cast<std::uint8_t>(0xFF00u >> count);
  }

  constexpr const Place& Of(Channel channel) const {
    return places_[static_cast<std::size_t>(channel)];
  }

  constexpr std::uint32_t Put(std::uint32_t level, Channel channel) const {
    const Place& place = Of(channel);
    const std::uint32_t kept = level & place.mask;
    return place.shift >= 0 ? kept << place.shift : kept >> -place.shift;
  }

  std::array<Place, 6> places_{};  // by Channel; an index is not packed from a colour
};

// Packs the `width` pixels of a 24-bit row (blue, green, red per pixel) into
// `packed`, PixelRowBytes(format, width) bytes (a pixel below a byte in a
// byte of its own). `alpha` holds the pixels'
// opacity, or is nullptr for a row that is opaque throughout; only a format
// with an alpha channel reads it. Each format of the table has its own copy
// of the loop with its masks, shifts and byte order known to the compiler,
// which can then pack many pixels at once.
void PackRow(const PixelEncoding& encoding, const std::uint8_t* row, const std::uint8_t* alpha,
             std::int32_t width, std::uint8_t* packed);

// Packs one pixel into the 8-bit layout `code` (1 = BGR_233, 2 = BGR_323,
// 3 = BGR_332); any other code gives 0.
constexpr std::uint8_t PackPixel(std::uint8_t code, std::uint8_t b0, std::uint8_t b1,
                                 std::uint8_t b2) {
  return static_cast<std::uint8_t>(PixelPacker::For(code).Pack(b0, b1, b2));
}

}  // namespace core
