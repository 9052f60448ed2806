#include "core/dither.h"

#include <algorithm>
#include <cstdlib>

#include "core/bgr_layout.h"
#include "core/shown_colour.h"

namespace core {
namespace {

// Room for the errors of a row: three channels for each pixel and for one
// pixel beyond either end, whose errors fall off the picture.
std::size_t ErrorSlots(std::int32_t width) { return (static_cast<std::size_t>(width) + 2) * 3; }

}  // namespace

FloydSteinberg::FloydSteinberg(std::uint8_t code, std::int32_t width)
    : width_(width),
      known_(FindBgrLayout(code) != nullptr),
      thisRow_(ErrorSlots(width)),
      nextRow_(ErrorSlots(width)) {
  const BgrLayout* layout = FindBgrLayout(code);
  if (layout == nullptr) return;
  const std::uint8_t bits[3] = {layout->blueBits, layout->greenBits, layout->redBits};
  unsigned above = 0;
  for (std::size_t c = 0; c < 3; ++c) {
    Channel& channel = channels_[c];
    above += bits[c];
    channel.shift = static_cast<std::uint8_t>(8 - above);
    const unsigned levels = 1u << bits[c];
    for (unsigned value = 0; value < 256; ++value) {
      unsigned best = 0;
      int bestDistance = 256;
      for (unsigned level = 0; level < levels; ++level) {
        const std::uint8_t shown =
            ShownLevel(static_cast<std::uint8_t>(level << (8 - bits[c])), bits[c]);
        const int distance = std::abs(static_cast<int>(value) - shown);
        if (distance < bestDistance) {
          best = level;
          bestDistance = distance;
        }
      }
      channel.code[value] = static_cast<std::uint8_t>(best);
      channel.shown[value] = ShownLevel(static_cast<std::uint8_t>(best << (8 - bits[c])), bits[c]);
    }
  }
}

void FloydSteinberg::PackRow(const std::uint8_t* row, std::uint8_t* packed) {
  if (!known_) {
    std::fill(packed, packed + width_, std::uint8_t{0});
    return;
  }
  std::fill(nextRow_.begin(), nextRow_.end(), std::int16_t{0});
  const std::ptrdiff_t step = leftToRight_ ? 1 : -1;
  const std::int32_t first = leftToRight_ ? 0 : width_ - 1;
  for (std::int32_t i = 0, x = first; i < width_; ++i, x += static_cast<std::int32_t>(step)) {
    // Slot of pixel x's first channel, one pixel in from the buffer's start.
    const std::ptrdiff_t slot = (static_cast<std::ptrdiff_t>(x) + 1) * 3;
    unsigned byte = 0;
    for (std::ptrdiff_t c = 0; c < 3; ++c) {
      const Channel& channel = channels_[static_cast<std::size_t>(c)];
      const std::ptrdiff_t here = slot + c;
      // Sixteenths rounded to the nearest whole, halves upwards.
      const int carried = (thisRow_[static_cast<std::size_t>(here)] + 8) >> 4;
      const int wanted = std::clamp(row[static_cast<std::ptrdiff_t>(x) * 3 + c] + carried, 0, 255);
      const auto value = static_cast<std::size_t>(wanted);
      byte |= static_cast<unsigned>(channel.code[value]) << channel.shift;
      const int error = wanted - channel.shown[value];
      const auto spread = [](std::vector<std::int16_t>& errors, std::ptrdiff_t at, int amount) {
        errors[static_cast<std::size_t>(at)] =
            static_cast<std::int16_t>(errors[static_cast<std::size_t>(at)] + amount);
      };
      spread(thisRow_, here + 3 * step, error * 7);
      spread(nextRow_, here - 3 * step, error * 3);
      spread(nextRow_, here, error * 5);
      spread(nextRow_, here + 3 * step, error * 1);
    }
    packed[x] = static_cast<std::uint8_t>(byte);
  }
  std::swap(thisRow_, nextRow_);
  leftToRight_ = !leftToRight_;
}

}  // namespace core
