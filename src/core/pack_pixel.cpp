#include "core/pack_pixel.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/pixel_bytes.h"

namespace core {
namespace {

// Where each stored byte of a pixel comes from, for a format whose channels
// are whole bytes: a colour of the 24-bit row (its place in the pixel),
// the alpha row, or nothing (0).
enum ByteSource : int { kFromBlue, kFromGreen, kFromRed, kFromAlpha, kZero };

constexpr std::ptrdiff_t RowOffset(Channel channel) {
  return channel == Channel::Blue ? kFromBlue : channel == Channel::Green ? kFromGreen : kFromRed;
}

// The sources of the stored bytes in `order`, or nothing when some channel
// is not a whole byte (or is grey, which is worked out, or an index, which
// no colour gives).
constexpr std::optional<std::array<int, 4>> ByteSources(const PixelFormat& format,
                                                        ByteOrder order) {
  std::array<int, 4> sources{kZero, kZero, kZero, kZero};
  const std::size_t bytes = BytesPerPixel(format);
  for (const ChannelBits& field : ChannelsOf(format)) {
    if (field.bits != 8 || field.shift % 8 != 0 || field.channel == Channel::Grey ||
        field.channel == Channel::Index) {
      return std::nullopt;
    }
    const std::size_t significance = field.shift / 8u;  // 0 for the least significant byte
    const std::size_t at = order == ByteOrder::Big ? bytes - 1 - significance : significance;
    sources[at] =
        field.channel == Channel::Alpha ? kFromAlpha : static_cast<int>(RowOffset(field.channel));
  }
  return sources;
}

// `word` with its bytes the other way round.
template <class Word>
[[gnu::always_inline]] inline Word Swapped(Word word) {
  Word swapped = 0;
  for (std::size_t i = 0; i < sizeof(Word); ++i) {
    swapped = static_cast<Word>(swapped << 8 | ((word >> (8 * i)) & 0xFF));
  }
  return swapped;
}

// Stores a pixel of 2 or 4 bytes as one word of the processor's own byte
// order, turned round where the stored order is the other: word lanes are
// what vector units shift and shuffle fastest.
template <std::size_t kBytes, ByteOrder kOrder>
[[gnu::always_inline]] inline void StoreWord(std::uint32_t value, std::uint8_t* out) {
  using Word = std::conditional_t<kBytes == 2, std::uint16_t, std::uint32_t>;
  auto word = static_cast<Word>(value);
  if constexpr ((kOrder == ByteOrder::Big) == (std::endian::native == std::endian::little)) {
    word = Swapped(word);
  }
  std::memcpy(out, &word, kBytes);
}

// Whether StoreWord can store a pixel of `bytes` bytes.
constexpr bool StoredAsWord(std::size_t bytes) {
  return (bytes == 2 || bytes == 4) &&
         (std::endian::native == std::endian::little || std::endian::native == std::endian::big);
}

// The loop for the row of the table at `kIndex`, in byte order `kOrder`,
// reading opacity from an alpha row or not. A pixel of 2 or 4 bytes is
// stored as a word; one of 3 bytes that are whole channels only moves bytes;
// both the compiler turns into vector shuffles. (Measured: moving the bytes
// of a 4-byte pixel one by one is faster for some orders of the channels and
// four times slower for others.)
template <std::size_t kIndex, ByteOrder kOrder, bool kAlphaRow>
[[gnu::always_inline]] inline void PackRowAs(const std::uint8_t* row, const std::uint8_t* alpha,
                                             std::int32_t width, std::uint8_t* packed) {
  constexpr PixelFormat kFormat = kPixelFormats[kIndex];
  constexpr std::size_t kBytes = BytesPerPixel(kFormat);
  constexpr std::optional<std::array<int, 4>> kSources = ByteSources(kFormat, kOrder);
  if constexpr (kSources && !StoredAsWord(kBytes)) {
    for (std::int32_t x = 0; x < width; ++x, row += 3, packed += kBytes) {
      for (std::size_t i = 0; i < kBytes; ++i) {
        const int source = (*kSources)[i];
        if (source <= kFromRed) {
          packed[i] = row[source];
        } else if (source == kFromAlpha) {
          packed[i] = kAlphaRow ? alpha[x] : std::uint8_t{0xFF};
        } else {
          packed[i] = 0;
        }
      }
    }
  } else {
    constexpr PixelPacker kPacker = PixelPacker::For(kFormat);
    for (std::int32_t x = 0; x < width; ++x, row += 3, packed += kBytes) {
      const std::uint8_t opacity = kAlphaRow ? alpha[x] : std::uint8_t{0xFF};
      const std::uint32_t value = kPacker.Pack(row[0], row[1], row[2], opacity);
      if constexpr (StoredAsWord(kBytes)) {
        StoreWord<kBytes, kOrder>(value, packed);
      } else {
        StorePixel(value, kBytes, kOrder, packed);
      }
    }
  }
}

template <std::size_t kIndex, ByteOrder kOrder>
[[gnu::always_inline]] inline void PackRowInOrder(const std::uint8_t* row,
                                                  const std::uint8_t* alpha, std::int32_t width,
                                                  std::uint8_t* packed) {
  if constexpr (BitsOf(kPixelFormats[kIndex], Channel::Alpha) > 0) {
    if (alpha != nullptr) return PackRowAs<kIndex, kOrder, true>(row, alpha, width, packed);
  }
  PackRowAs<kIndex, kOrder, false>(row, alpha, width, packed);
}

template <std::size_t kIndex>
[[gnu::always_inline]] inline void PackRowOf(ByteOrder order, const std::uint8_t* row,
                                             const std::uint8_t* alpha, std::int32_t width,
                                             std::uint8_t* packed) {
  // A pixel of one byte has no byte order.
  if constexpr (BytesPerPixel(kPixelFormats[kIndex]) > 1) {
    if (order == ByteOrder::Little) {
      return PackRowInOrder<kIndex, ByteOrder::Little>(row, alpha, width, packed);
    }
  }
  PackRowInOrder<kIndex, ByteOrder::Big>(row, alpha, width, packed);
}

// Runs the copy of the loop for the encoding's row of the table.
template <std::size_t... kIndex>
[[gnu::always_inline]] inline void PackRowInTable(std::index_sequence<kIndex...>,
                                                  const PixelEncoding& encoding,
                                                  const std::uint8_t* row,
                                                  const std::uint8_t* alpha, std::int32_t width,
                                                  std::uint8_t* packed) {
  static_cast<void>(((encoding.format == &kPixelFormats[kIndex] &&
                      (PackRowOf<kIndex>(encoding.byteOrder, row, alpha, width, packed), true)) ||
                     ...));
}

}  // namespace

// The three colour bytes of each pixel lie three bytes apart. Byte shuffles
// (SSSE3, wider in AVX2 and AVX-512) take them apart for 16, 32 or 64 pixels
// at once, which makes packing several times faster than one pixel at a
// time; the loader picks the widest copy the processor can run.
#if defined(__x86_64__) && defined(__ELF__)
[[gnu::target_clones("arch=x86-64-v4", "avx2", "ssse3", "default")]]
#endif
void PackRow(const PixelEncoding& encoding, const std::uint8_t* row, const std::uint8_t* alpha,
             std::int32_t width, std::uint8_t* packed) {
  PackRowInTable(std::make_index_sequence<kPixelFormats.size()>(), encoding, row, alpha, width,
                 packed);
}

}  // namespace core
