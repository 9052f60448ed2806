#include "core/pixel_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/luma.h"
#include "core/pack_pixel.h"
#include "core/pixel_bytes.h"
#include "core/shown_colour.h"

namespace core_test {
namespace {

// Every encoding: each format, and one wider than a byte in both orders.
std::vector<core::PixelEncoding> AllEncodings() {
  std::vector<core::PixelEncoding> encodings;
  for (const core::PixelFormat& format : core::kPixelFormats) {
    encodings.push_back({&format, core::ByteOrder::Big});
    if (core::BytesPerPixel(format) > 1) encodings.push_back({&format, core::ByteOrder::Little});
  }
  return encodings;
}

TEST(FindPixelEncoding, TakesNamesAliasesDigitsCodesAndByteOrderEndings) {
  struct Case {
    const char* text;
    const char* format;  // nullptr: refused
    core::ByteOrder order = core::ByteOrder::Big;
    bool explicitOrder = false;
  };
  const Case cases[] = {
      {"233", "BGR_233"},
      {"323", "BGR_323"},
      {"332", "BGR_332"},
      {"BGR_233", "BGR_233"},
      {"bgr_323", "BGR_323"},
      {"Bgr_332", "BGR_332"},
      {"1", "BGR_233"},
      {"2", "BGR_323"},
      {"3", "BGR_332"},
      {"0", nullptr},
      {"4", nullptr},
      {"332 ", nullptr},
      {"BGR332", nullptr},
      {"", nullptr},
      {"565", nullptr},
      {"rgb332", "rgb332"},
      {"RGB565", "rgb565"},
      {"rgb565be", "rgb565", core::ByteOrder::Big, true},
      {"rgb565LE", "rgb565", core::ByteOrder::Little, true},
      {"bgr565le", "bgr565", core::ByteOrder::Little, true},
      {"rgb444le", "rgb444", core::ByteOrder::Little, true},
      {"argb8888le", "argb8888", core::ByteOrder::Little, true},
      {"gray8", "gray8"},
      {"grey8", "gray8"},
      {"rgb332le", nullptr},  // one byte a pixel has no byte order
      {"gray8be", nullptr},
      {"rgb565l", nullptr},
      {"rgb565lee", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<core::NamedEncoding> found = core::FindPixelEncoding(c.text);
    if (c.format == nullptr) {
      EXPECT_FALSE(found.has_value());
      continue;
    }
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->encoding.format->name, c.format);
    EXPECT_EQ(found->encoding.byteOrder, c.order);
    EXPECT_EQ(found->explicitOrder, c.explicitOrder);
  }
}

// Each row's channels lie inside its bits without overlapping, and no name
// (in any case) picks two formats.
TEST(PixelFormats, ChannelsFitAndNamesAreUnique) {
  std::set<std::string> seen;
  for (const core::PixelFormat& format : core::kPixelFormats) {
    SCOPED_TRACE(format.name);
    std::uint64_t used = 0;
    for (const core::ChannelBits& field : core::ChannelsOf(format)) {
      EXPECT_GE(field.bits, 1);
      EXPECT_LE(field.bits, 8);
      EXPECT_LE(field.shift + field.bits, format.bitsPerPixel);
      const std::uint64_t mask = ((std::uint64_t{1} << field.bits) - 1) << field.shift;
      EXPECT_EQ(used & mask, 0u) << "channels overlap";
      used |= mask;
    }
    for (const core::PixelFormatName& named : core::NamesOf(format)) {
      const std::string& name = named.text;
      std::string lower;
      for (const char c : name) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      EXPECT_TRUE(seen.insert(lower).second) << name << " names two formats";
      const std::optional<core::NamedEncoding> found = core::FindPixelEncoding(name);
      ASSERT_TRUE(found.has_value()) << name;
      EXPECT_EQ(found->encoding.format, &format) << name;
    }
  }
}

TEST(PixelFormats, BitPicturesAndPlacesSayWhereEachChannelLies) {
  const auto named = [](const char* name) {
    return *core::FindPixelEncoding(name)->encoding.format;
  };
  EXPECT_EQ(core::BitPicture(named("332")), "BBBGGGRR");
  EXPECT_EQ(core::BitPicture(named("rgb565")), "RRRRRGGG GGGBBBBB");
  EXPECT_EQ(core::BitPicture(named("rgb444")), "0000RRRR GGGGBBBB");
  EXPECT_EQ(core::BitPicture(named("rgba8888")), "RRRRRRRR GGGGGGGG BBBBBBBB AAAAAAAA");
  EXPECT_EQ(core::BitPicture(named("gray8")), "YYYYYYYY");
  EXPECT_EQ(core::BitPlaces(named("332")), "blue bits 7-5, green 4-2, red 1-0");
  EXPECT_EQ(core::BitPlaces(named("rgb565")), "red bits 15-11, green 10-5, blue 4-0");
  EXPECT_EQ(core::BitPlaces(named("gray8")), "grey bits 7-0");
  EXPECT_EQ(core::EncodingName(core::FindPixelEncoding("rgb565le")->encoding), "rgb565le");
  EXPECT_EQ(core::EncodingName(core::FindPixelEncoding("rgb565")->encoding), "rgb565be");
  EXPECT_EQ(core::EncodingName(core::FindPixelEncoding("1")->encoding), "BGR_233");
}

// Luma against its definition, for every colour: the weighted sum in
// thousandths, rounded to the nearest whole, halves up.
TEST(Luma, RoundsTheWeightedSumForEveryColour) {
  for (std::uint32_t r = 0; r < 256; ++r) {
    for (std::uint32_t g = 0; g < 256; ++g) {
      for (std::uint32_t b = 0; b < 256; ++b) {
        const std::uint32_t sum = 299 * r + 587 * g + 114 * b;
        const std::uint32_t rounded = sum / 1000 + (sum % 1000 >= 500 ? 1 : 0);
        ASSERT_EQ(core::Luma(r, g, b), rounded) << r << "," << g << "," << b;
        const std::uint32_t sixteenths = 16 * sum / 1000 + (16 * sum % 1000 >= 500 ? 1 : 0);
        ASSERT_EQ(core::LumaSixteenths(r, g, b), sixteenths) << r << "," << g << "," << b;
      }
    }
  }
}

// The row packer's copies (a loop per format and byte order, with and
// without an alpha row) against the one pixel packer, for rows of every
// width up to a few of the widest steps, at every alignment; nothing past
// the row is written.
TEST(PackRow, PacksEveryFormatAsPixelPackerDoesAndNothingBeyond) {
  std::mt19937 random(7);
  std::vector<std::uint8_t> bytes(3 * 200 + 3);
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random() | 1);
  std::vector<std::uint8_t> alpha(200);
  for (std::uint8_t& byte : alpha) byte = static_cast<std::uint8_t>(random());
  for (const core::PixelEncoding& encoding : AllEncodings()) {
    const std::size_t size = core::BytesPerPixel(*encoding.format);
    const core::PixelPacker packer = core::PixelPacker::For(*encoding.format);
    for (const bool withAlpha : {false, true}) {
      for (std::int32_t width = 0; width <= 197; ++width) {
        for (std::size_t offset = 0; offset < 3; ++offset) {
          const std::uint8_t* row = bytes.data() + offset;
          std::vector<std::uint8_t> packed(core::PixelRowBytes(*encoding.format, width) + 1, 0xA5);
          core::PackRow(encoding, row, withAlpha ? alpha.data() : nullptr, width, packed.data());
          for (std::int32_t x = 0; x < width; ++x) {
            std::uint8_t want[4];
            core::StorePixel(packer.Pack(row[3 * x], row[3 * x + 1], row[3 * x + 2],
                                         withAlpha ? alpha[static_cast<std::size_t>(x)] : 0xFF),
                             size, encoding.byteOrder, want);
            for (std::size_t i = 0; i < size; ++i) {
              ASSERT_EQ(packed[static_cast<std::size_t>(x) * size + i], want[i])
                  << core::EncodingName(encoding) << " width " << width << " pixel " << x
                  << " byte " << i << (withAlpha ? " with alpha" : "");
            }
          }
          ASSERT_EQ(packed.back(), 0xA5) << core::EncodingName(encoding) << " width " << width;
        }
      }
    }
  }
}

// Each channel keeps its top bits where the format holds them, worked out by
// hand for red 0x12, green 0x34, blue 0x56, alpha 0x78; alpha 255 when none
// is given.
TEST(PixelPacker, KeepsTheTopBitsOfEachChannelWhereTheFormatHoldsThem) {
  const struct {
    const char* format;
    std::uint32_t value;
  } cases[] = {
      {"BGR_233", 0x48},        {"BGR_323", 0x40},        {"BGR_332", 0x44},
      {"rgb332", 0x05},         {"rgb565", 0x11AA},       {"bgr565", 0x51A2},
      {"rgb444", 0x0135},       {"rgb888", 0x123456},     {"bgr888", 0x563412},
      {"argb8888", 0x78123456}, {"rgba8888", 0x12345678}, {"gray8", 0x2E},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    const core::PixelFormat& format = *core::FindPixelEncoding(c.format)->encoding.format;
    EXPECT_EQ(core::PixelPacker::For(format).Pack(0x56, 0x34, 0x12, 0x78), c.value);
  }
  EXPECT_EQ(core::PixelPacker::For(*core::FindPixelEncoding("argb8888")->encoding.format)
                .Pack(0x56, 0x34, 0x12),
            0xFF123456u);
}

TEST(PixelBytes, StoreAndLoadInEitherOrder) {
  std::uint8_t bytes[4] = {};
  core::StorePixel(0x11AA, 2, core::ByteOrder::Big, bytes);
  EXPECT_EQ(bytes[0], 0x11);
  EXPECT_EQ(bytes[1], 0xAA);
  core::StorePixel(0x123456, 3, core::ByteOrder::Little, bytes);
  EXPECT_EQ(bytes[0], 0x56);
  EXPECT_EQ(bytes[2], 0x12);
  EXPECT_EQ(core::LoadPixel(bytes, 3, core::ByteOrder::Little), 0x123456u);
  EXPECT_EQ(core::LoadPixel(bytes, 3, core::ByteOrder::Big), 0x563412u);
}

// What a display shows for every value of the formats up to two bytes: each
// channel's kept bits repeated down, grey on all three colours.
TEST(Shown, EveryStoredValueWidensByRepeatingItsBits) {
  const auto repeat = [](std::uint32_t kept, int bits) {
    std::uint32_t level = 0;
    int filled = 0;
    for (; filled < 8; filled += bits) level = level << bits | kept;
    return static_cast<std::uint8_t>(level >> (filled - 8));
  };
  for (const core::PixelFormat& format : core::kPixelFormats) {
    if (format.bitsPerPixel > 16) continue;
    SCOPED_TRACE(format.name);
    for (std::uint32_t value = 0; value < (1u << format.bitsPerPixel); ++value) {
      core::ShownPixel want;
      for (const core::ChannelBits& field : core::ChannelsOf(format)) {
        const std::uint8_t level =
            repeat(value >> field.shift & ((1u << field.bits) - 1), field.bits);
        if (field.channel == core::Channel::Red) want.colour.red = level;
        if (field.channel == core::Channel::Green) want.colour.green = level;
        if (field.channel == core::Channel::Blue) want.colour.blue = level;
        if (field.channel == core::Channel::Grey) want.colour = {level, level, level};
      }
      ASSERT_EQ(core::Shown(format, value), want) << value;
    }
  }
}

}  // namespace
}  // namespace core_test
