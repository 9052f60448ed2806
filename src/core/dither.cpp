#include "core/dither.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "core/luma.h"
#include "core/pixel_bytes.h"
#include "core/shown_colour.h"

namespace core {
namespace {

// Grey is dithered in sixteenths of a level, colours in whole levels.
constexpr int kGreyScale = 16;

// Alpha keeps its top bits; an index is not worked out from colours at all.
bool IsDithered(Channel channel) { return channel != Channel::Alpha && channel != Channel::Index; }

// `format` with only the channels that are not dithered.
PixelFormat Undithered(const PixelFormat& format) {
  PixelFormat kept = format;
  kept.channels = {};
  std::size_t count = 0;
  for (const ChannelBits& field : ChannelsOf(format)) {
    if (!IsDithered(field.channel)) kept.channels[count++] = field;
  }
  return kept;
}

// Where each colour lies in a 24-bit row's pixel.
std::ptrdiff_t OffsetOf(Channel channel) {
  constexpr std::pair<Channel, std::ptrdiff_t> kOffsets[] = {
      {Channel::Blue, 0}, {Channel::Green, 1}, {Channel::Red, 2}};
  return std::ranges::find(kOffsets, channel, &std::pair<Channel, std::ptrdiff_t>::first)->second;
}

// The Bayer matrix of the ordered way, by row.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Pixels of room for errors that fall off either end of a row.
constexpr std::ptrdiff_t kMargin = 2;

// Where part of a pixel's error goes: `dx` pixels ahead (behind where
// negative), `dy` rows down, `sixteenths` of it.
struct Share {
  int dx = 0;
  int dy = 0;
  int sixteenths = 0;
};
constexpr std::array<Share, 4> kFloydSteinberg{{{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}};
constexpr std::array<Share, 6> kAtkinson{
    {{1, 0, 2}, {2, 0, 2}, {-1, 1, 2}, {0, 1, 2}, {1, 1, 2}, {0, 2, 2}}};
constexpr std::array<Share, 0> kOrdered{};

template <DitherKind kKind>
constexpr const auto& SharesOf() {
  if constexpr (kKind == DitherKind::FloydSteinberg) {
    return kFloydSteinberg;
  } else if constexpr (kKind == DitherKind::Atkinson) {
    return kAtkinson;
  } else {
    return kOrdered;
  }
}

}  // namespace

Dither::Dither(DitherKind kind, const PixelEncoding& encoding, std::int32_t width)
    : kind_(kind),
      encoding_(encoding),
      width_(width),
      undithered_(PixelPacker::For(Undithered(*encoding.format))) {
  const PixelFormat& format = *encoding.format;
  for (const ChannelBits& field : ChannelsOf(format)) {
    if (!IsDithered(field.channel)) continue;
    Diffused channel;
    channel.grey = field.channel == Channel::Grey;
    if (!channel.grey) channel.offset = OffsetOf(field.channel);
    channel.shift = field.shift;
    channel.scale = channel.grey ? kGreyScale : 1;
    const auto values = static_cast<std::size_t>(255 * channel.scale + 1);
    channel.code.resize(values);
    channel.shown.resize(values);
    const unsigned levels = 1u << field.bits;
    for (std::size_t value = 0; value < values; ++value) {
      unsigned best = 0;
      int bestShown = 0;
      int bestDistance = 256 * channel.scale;
      for (unsigned level = 0; level < levels; ++level) {
        const int shown =
            ShownLevel(static_cast<std::uint8_t>(level << (8 - field.bits)), field.bits) *
            channel.scale;
        const int distance = std::abs(static_cast<int>(value) - shown);
        if (distance < bestDistance) {
          best = level;
          bestShown = shown;
          bestDistance = distance;
        }
      }
      channel.code[value] = static_cast<std::uint8_t>(best);
      channel.shown[value] = bestShown;
    }
    if (kind == DitherKind::Ordered) {
      const int step = 255 * channel.scale;
      const int divisor = 32 * static_cast<int>(levels - 1);
      for (int m = 0; m < 16; ++m) {
        channel.ordered[static_cast<std::size_t>(m)] = (2 * m - 15) * step / divisor;
      }
    }
    channels_.push_back(std::move(channel));
  }
  const std::size_t slots =
      (static_cast<std::size_t>(std::max(width, 0)) + 2 * kMargin) * channels_.size();
  for (std::vector<int>& errors : errors_) errors.resize(slots);
}

void Dither::PackRow(const std::uint8_t* row, const std::uint8_t* alpha, std::uint8_t* packed) {
  switch (kind_) {
    case DitherKind::FloydSteinberg:
      return PackRowAs<DitherKind::FloydSteinberg>(row, alpha, packed);
    case DitherKind::Atkinson: return PackRowAs<DitherKind::Atkinson>(row, alpha, packed);
    case DitherKind::Ordered: return PackRowAs<DitherKind::Ordered>(row, alpha, packed);
  }
}

template <DitherKind kKind>
void Dither::PackRowAs(const std::uint8_t* row, const std::uint8_t* alpha, std::uint8_t* packed) {
  const std::size_t bytes = BytesPerPixel(*encoding_.format);
  const auto count = static_cast<std::ptrdiff_t>(channels_.size());
  const std::ptrdiff_t step = leftToRight_ ? 1 : -1;
  const std::int32_t first = leftToRight_ ? 0 : width_ - 1;
  for (std::int32_t i = 0, x = first; i < width_; ++i, x += static_cast<std::int32_t>(step)) {
    const std::uint8_t* pixel = row + static_cast<std::ptrdiff_t>(x) * 3;
    std::uint32_t value =
        undithered_.Pack(0, 0, 0, alpha != nullptr ? alpha[x] : std::uint8_t{0xFF});
    const auto bayer = static_cast<std::size_t>(kBayer[y_ % 4][x % 4]);
    // Slot of pixel x's first channel, kMargin pixels in from the buffer's start.
    const std::ptrdiff_t slot = (static_cast<std::ptrdiff_t>(x) + kMargin) * count;
    for (std::ptrdiff_t c = 0; c < count; ++c) {
      const Diffused& channel = channels_[static_cast<std::size_t>(c)];
      const std::ptrdiff_t here = slot + c;
      const int input = channel.grey
                            ? static_cast<int>(LumaSixteenths(pixel[2], pixel[1], pixel[0]))
                            : pixel[channel.offset];
      int wanted = input;
      if constexpr (kKind == DitherKind::Ordered) {
        wanted += channel.ordered[bayer];
      } else {
        // Sixteenths rounded to the nearest whole, halves upwards.
        wanted += (errors_[0][static_cast<std::size_t>(here)] + 8) >> 4;
      }
      wanted = std::clamp(wanted, 0, 255 * channel.scale);
      const auto index = static_cast<std::size_t>(wanted);
      value |= static_cast<std::uint32_t>(channel.code[index]) << channel.shift;
      const int error = wanted - channel.shown[index];
      for (const Share& share : SharesOf<kKind>()) {
        const std::ptrdiff_t at = here + count * step * share.dx;
        errors_[static_cast<std::size_t>(share.dy)][static_cast<std::size_t>(at)] +=
            error * share.sixteenths;
      }
    }
    StorePixel(value, bytes, encoding_.byteOrder, packed + static_cast<std::size_t>(x) * bytes);
  }
  if constexpr (kKind != DitherKind::Ordered) {
    std::rotate(errors_.begin(), errors_.begin() + 1, errors_.end());
    std::fill(errors_.back().begin(), errors_.back().end(), 0);
  }
  if constexpr (kKind == DitherKind::FloydSteinberg) leftToRight_ = !leftToRight_;
  ++y_;
}

}  // namespace core
