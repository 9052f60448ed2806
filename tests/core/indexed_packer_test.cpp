#include "core/indexed_packer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

#include "core/pack_pixel.h"
#include "core/pixel_bytes.h"

namespace core_test {
namespace {

// Indices of `bits` bits stored as a BMP row stores them: the leftmost pixel
// in the most significant bits of its byte.
std::vector<std::uint8_t> StoreIndices(const std::vector<std::uint8_t>& indices, int bits) {
  std::vector<std::uint8_t> stored((indices.size() * static_cast<std::size_t>(bits) + 7) / 8);
  const auto size = static_cast<std::size_t>(bits);
  for (std::size_t x = 0; x < indices.size(); ++x) {
    const std::size_t bit = x * size;
    stored[bit / 8] |= static_cast<std::uint8_t>(indices[x] << (8 - size - bit % 8));
  }
  return stored;
}

// Every index depth, every width from empty to past two whole keys of 1-bit
// indices (so every partial last byte), in every pixel encoding: each pixel
// is the palette colour of its index packed, and nothing past the row is
// touched.
TEST(IndexedRowPacker, PacksEachPixelAsItsPaletteColourPacks) {
  std::mt19937 random(7);
  std::array<core::Bgr24, 256> palette;
  for (core::Bgr24& colour : palette) {
    colour = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
              static_cast<std::uint8_t>(random())};
  }
  std::vector<core::PixelEncoding> encodings;
  for (const core::PixelFormat& format : core::kPixelFormats) {
    encodings.push_back({&format, core::ByteOrder::Big});
    if (core::BytesPerPixel(format) > 1) encodings.push_back({&format, core::ByteOrder::Little});
  }
  for (const int bits : {1, 2, 4, 8}) {
    for (const core::PixelEncoding& encoding : encodings) {
      const core::IndexedRowPacker packer(palette, encoding, bits);
      const core::PixelPacker pixel = core::PixelPacker::For(*encoding.format);
      const std::size_t size = core::BytesPerPixel(*encoding.format);
      for (std::int32_t width = 0; width <= 17; ++width) {
        SCOPED_TRACE(std::to_string(bits) + "-bit indices, " + core::EncodingName(encoding) +
                     ", width " + std::to_string(width));
        std::vector<std::uint8_t> indices(static_cast<std::size_t>(width));
        for (std::uint8_t& index : indices) {
          index = static_cast<std::uint8_t>(random() % (1u << bits));
        }
        const std::vector<std::uint8_t> stored = StoreIndices(indices, bits);
        std::vector<std::uint8_t> packed(core::PixelRowBytes(*encoding.format, width) + 1, 0xA5);
        packer.PackRow(stored.data(), width, packed.data());
        for (std::size_t x = 0; x < indices.size(); ++x) {
          const core::Bgr24& colour = palette[indices[x]];
          std::uint8_t want[4];
          core::StorePixel(pixel.Pack(colour.blue, colour.green, colour.red), size,
                           encoding.byteOrder, want);
          for (std::size_t i = 0; i < size; ++i) {
            EXPECT_EQ(packed[x * size + i], want[i]) << "pixel " << x << " byte " << i;
          }
          if (encoding.format->code != core::kNoLayout) {
            EXPECT_EQ(packed[x],
                      core::PackPixel(encoding.format->code, colour.blue, colour.green, colour.red))
                << "pixel " << x;
          }
        }
        EXPECT_EQ(packed.back(), 0xA5) << "written past the row";
      }
    }
  }
}

TEST(IndexedRowPacker, RefusesIndexSizesThatDoNotExist) {
  const std::array<core::Bgr24, 256> palette{};
  for (const int bits : {0, 3, 16}) {
    EXPECT_THROW(core::IndexedRowPacker(palette, core::EncodingOf(core::kBgrLayouts[2]), bits),
                 std::invalid_argument)
        << bits;
  }
}

}  // namespace
}  // namespace core_test
