#include "core/pack_pixel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace core_test {
namespace {

struct PackCase {
  const char* what;
  std::uint8_t b0, b1, b2;  // blue, green, red
  std::uint8_t bgr233, bgr323, bgr332;
};

const PackCase kPackCases[] = {
    {"white", 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {"black", 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {"pure blue", 0xFF, 0x00, 0x00, 0xC0, 0xE0, 0xE0},
    {"pure green", 0x00, 0xFF, 0x00, 0x38, 0x18, 0x1C},
    {"pure red", 0x00, 0x00, 0xFF, 0x07, 0x07, 0x03},
    {"mid grey", 0x80, 0x80, 0x80, 0xA4, 0x94, 0x92},
    {"truncation, not rounding", 0x3F, 0x1F, 0x1F, 0x00, 0x20, 0x20},
    {"mixed", 0x12, 0x34, 0x56, 0x0A, 0x02, 0x05},
};

TEST(PackPixel, KnownPixelsInEveryLayout) {
  for (const PackCase& c : kPackCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(core::PackPixel(1, c.b0, c.b1, c.b2), c.bgr233);
    EXPECT_EQ(core::PackPixel(2, c.b0, c.b1, c.b2), c.bgr323);
    EXPECT_EQ(core::PackPixel(3, c.b0, c.b1, c.b2), c.bgr332);
  }
}

TEST(PackPixel, UnknownCodesGiveZeroForEveryPixel) {
  for (int code : {0, 4, 5, 128, 255}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(core::PackPixel(static_cast<std::uint8_t>(code), 0xFF, 0xFF, 0xFF), 0);
    EXPECT_EQ(core::PackPixel(static_cast<std::uint8_t>(code), 0x80, 0x40, 0x20), 0);
  }
}

// The masks and shifts written out per layout, independent of the bit-split
// table the packer derives them from.
std::uint8_t ReferencePack(int code, unsigned b0, unsigned b1, unsigned b2) {
  switch (code) {
    case 1: return static_cast<std::uint8_t>((b0 & 0xC0) | ((b1 & 0xE0) >> 2) | ((b2 & 0xE0) >> 5));
    case 2: return static_cast<std::uint8_t>((b0 & 0xE0) | ((b1 & 0xC0) >> 3) | ((b2 & 0xE0) >> 5));
    case 3: return static_cast<std::uint8_t>((b0 & 0xE0) | ((b1 & 0xE0) >> 3) | ((b2 & 0xC0) >> 6));
    default: return 0;
  }
}

TEST(PackPixel, AgreesWithTheWrittenOutMasksForEveryPixel) {
  for (int code = 1; code <= 3; ++code) {
    for (unsigned b0 = 0; b0 < 256; ++b0) {
      for (unsigned b1 = 0; b1 < 256; ++b1) {
        for (unsigned b2 = 0; b2 < 256; b2 += 5) {
          ASSERT_EQ(core::PackPixel(static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(b0),
                                    static_cast<std::uint8_t>(b1), static_cast<std::uint8_t>(b2)),
                    ReferencePack(code, b0, b1, b2))
              << "code " << code << " pixel " << b0 << "," << b1 << "," << b2;
        }
      }
    }
  }
}

// The row packer's copies per layout, each with its own masks and shifts,
// against the one pixel packer: every colour of every layout, in rows of 256
// pixels, where the copies run their widest steps.
TEST(PackRowInLayout, PacksEveryColourAsPackPixelDoes) {
  std::vector<std::uint8_t> row(256 * 3);
  std::vector<std::uint8_t> packed(256);
  for (const int code : {1, 2, 3}) {
    for (unsigned b0 = 0; b0 < 256; ++b0) {
      for (unsigned b1 = 0; b1 < 256; ++b1) {
        for (unsigned b2 = 0; b2 < 256; ++b2) {
          row[3 * b2] = static_cast<std::uint8_t>(b0);
          row[3 * b2 + 1] = static_cast<std::uint8_t>(b1);
          row[3 * b2 + 2] = static_cast<std::uint8_t>(b2);
        }
        core::PackRowInLayout(row.data(), 256, static_cast<std::uint8_t>(code), packed.data());
        for (unsigned b2 = 0; b2 < 256; ++b2) {
          ASSERT_EQ(packed[b2], core::PackPixel(static_cast<std::uint8_t>(code), row[3 * b2],
                                                row[3 * b2 + 1], row[3 * b2 + 2]))
              << "code " << code << " pixel " << b0 << "," << b1 << "," << b2;
        }
      }
    }
  }
}

// Rows of every width up to a few of the widest steps, at every alignment,
// for the layouts and for codes without one (every pixel 0); nothing past the
// row is written.
TEST(PackRowInLayout, PacksRowsOfAnyWidthAndNothingBeyond) {
  std::mt19937 random(7);
  std::vector<std::uint8_t> bytes(3 * 200 + 3);
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random() | 1);
  for (const int code : {0, 1, 2, 3, 4}) {
    for (std::int32_t width = 0; width <= 197; ++width) {
      for (std::size_t offset = 0; offset < 3; ++offset) {
        const std::uint8_t* row = bytes.data() + offset;
        std::vector<std::uint8_t> packed(static_cast<std::size_t>(width) + 1, 0xA5);
        core::PackRowInLayout(row, width, static_cast<std::uint8_t>(code), packed.data());
        for (std::int32_t x = 0; x < width; ++x) {
          ASSERT_EQ(packed[static_cast<std::size_t>(x)],
                    core::PackPixel(static_cast<std::uint8_t>(code), row[3 * x], row[3 * x + 1],
                                    row[3 * x + 2]))
              << "code " << code << " width " << width << " pixel " << x;
        }
        ASSERT_EQ(packed.back(), 0xA5) << "code " << code << " width " << width;
      }
    }
  }
}

TEST(BgrLayout, TableRowsAndLookup) {
  struct Row {
    std::uint8_t code;
    const char* name;
    const char* caption;
  };
  const Row rows[] = {{1, "BGR_233", "8 bit Color 233"},
                      {2, "BGR_323", "8 bit Color 323"},
                      {3, "BGR_332", "8 bit Color 332"}};
  for (const Row& row : rows) {
    const core::BgrLayout* layout = core::FindBgrLayout(row.code);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->name, row.name);
    EXPECT_EQ(layout->menuCaption, row.caption);
    EXPECT_EQ(layout->blueBits + layout->greenBits + layout->redBits, 8);
  }
  EXPECT_EQ(core::FindBgrLayout(core::kNoLayout), nullptr);
  EXPECT_EQ(core::FindBgrLayout(4), nullptr);
}

}  // namespace
}  // namespace core_test
