// PNG and JPEG pictures, on their own and inside BMP files, and 64-bit BMP.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "bmp/file_bytes.h"
#include "bmp/png_jpeg.h"
#include "decode_expectations.h"
#include "support/bmp_builder.h"

namespace bmp_test {
namespace {

using Kind = bmp::DecodeError::Kind;

// Reads the fixture as raw bytes through the library's own file reader, so the tests below can
// pass it on whole, shorten it or change single bytes.
std::vector<std::uint8_t> Fixture(const char* name) {
  return bmp::ReadFileBytes(std::filesystem::path(BMPCONV_TESTDATA_DIR) / "writers" / "fixtures" /
                            name);
}

// Works on its own copy, so the caller's bytes stay whole for later checks. The size must not
// exceed the current one, since resize would then append zeros instead of cutting.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// A BMP file whose pixel data is a whole PNG or JPEG file.
std::vector<std::uint8_t> Embedding(std::vector<std::uint8_t> picture, std::uint32_t compression,
                                    std::int32_t width, std::int32_t height) {
  BmpSpec spec;
  spec.headerSize = 124;
  spec.width = width;
  spec.height = height;
  // The depth is 0 because the embedded file carries its own; the compression number says which
  // format follows, 4 for JPEG and 5 for PNG in the calls below.
  spec.bitCount = 0;
  spec.compression = compression;
  spec.pixels = std::move(picture);
  return BuildBmp(spec);
}

TEST(DecodePng, RefusesBrokenAndOversizedFiles) {
  const std::vector<std::uint8_t> png = Fixture("im-rgb24.png");
  EXPECT_TRUE(Refuses([&] { return bmp::DecodePng(Cut(png, png.size() / 2)); }, Kind::Truncated,
                      "the file ends inside its PNG data"));
  std::vector<std::uint8_t> badCrc = png;
  // A PNG starts with 8 signature bytes, then the header chunk's length (4), type (4) and data
  // (13), so its checksum begins at byte 8 + 4 + 4 + 13 = 29. Inverting the byte guarantees a
  // mismatch while the length stays the same, so the error is Malformed and not Truncated.
  badCrc[29] ^= 0xFF;  // the checksum of the header chunk
  EXPECT_TRUE(
      Refuses([&] { return bmp::DecodePng(badCrc); }, Kind::Malformed, "the PNG data is broken"));
  // The picture has 9 * 6 = 54 pixels, so a limit of 53 is exceeded by exactly one.
  EXPECT_TRUE(Refuses([&] { return bmp::DecodePng(png, bmp::DecodeLimits{53}); }, Kind::TooLarge,
                      "9 x 6 pixels"));
  EXPECT_TRUE(Refuses([&] { return bmp::DecodePng(Fixture("im-ycbcr.jpg")); }, Kind::Malformed,
                      "not a PNG file"));
}

TEST(DecodeJpeg, RefusesBrokenAndOversizedFiles) {
  const std::vector<std::uint8_t> jpeg = Fixture("im-ycbcr.jpg");
  EXPECT_TRUE(Refuses([&] { return bmp::DecodeJpeg(Cut(jpeg, jpeg.size() - 40)); }, Kind::Truncated,
                      "the file ends inside its JPEG data"));
  std::vector<std::uint8_t> noHeight = jpeg;
  // Looks for the first FF C0 marker. After its two bytes come a length (2) and the sample
  // precision (1), which puts the two height bytes at offsets 5 and 6; the loop bound keeps both
  // inside the file.
  for (std::size_t i = 0; i + 6 < noHeight.size(); ++i) {
    if (noHeight[i] == 0xFF && noHeight[i + 1] == 0xC0) {  // start of frame: its height is 0
      noHeight[i + 5] = 0;
      noHeight[i + 6] = 0;
      break;
    }
  }
  EXPECT_TRUE(Refuses([&] { return bmp::DecodeJpeg(noHeight); }, Kind::Malformed,
                      "the JPEG data is broken"));
  EXPECT_TRUE(Refuses([&] { return bmp::DecodeJpeg(jpeg, bmp::DecodeLimits{53}); }, Kind::TooLarge,
                      "9 x 6 pixels"));
}

TEST(DecodeEmbedded, PngAndJpegInsideABmpAreThePictureTheyHold) {
  const std::vector<std::uint8_t> png = Fixture("im-rgba16.png");
  // Alpha::Keep is passed on both paths, because the default drops the alpha channel.
  const bmp::Image inside = bmp::Decode(Embedding(png, 5, 9, 6), {}, bmp::Alpha::Keep);
  const bmp::Image alone = bmp::DecodePng(png, {}, bmp::Alpha::Keep);
  EXPECT_TRUE(SamePixels(inside, PixelsOf(alone)));
  // SamePixels compares colours only, so alpha is checked apart. The ASSERT ends the test before
  // AlphaLine is asked of a picture that has none.
  ASSERT_TRUE(inside.HasAlpha());
  EXPECT_EQ(inside.AlphaLine(0)[0], 0);
  EXPECT_EQ(inside.AlphaLine(1)[0], 255);

  const std::vector<std::uint8_t> jpeg = Fixture("im-ycbcr.jpg");
  // This pins the agreement of the two paths, not absolute colours: the expected pixels come from
  // the JPEG decoder itself.
  EXPECT_TRUE(SamePixels(bmp::Decode(Embedding(jpeg, 4, 9, 6)), PixelsOf(bmp::DecodeJpeg(jpeg))));
}

TEST(DecodeEmbedded, APictureOfAnotherSizeThanTheHeaderSaysIsRefused) {
  // One row too few in the header is enough for a refusal; the JPEG case below does the same with
  // one column.
  EXPECT_TRUE(Refuses(
      [] { return bmp::Decode(Embedding(Fixture("im-rgb24.png"), 5, 9, 5)); }, Kind::Malformed,
      "the embedded PNG picture is 9 x 6 pixels, but the bitmap header says 9 x 5"));
  EXPECT_TRUE(Refuses([] { return bmp::Decode(Embedding(Fixture("im-grey.jpg"), 4, 8, 6)); },
                      Kind::Malformed, "the embedded JPEG picture is 9 x 6 pixels"));
}

// Channels in linear light with 13 fraction bits: 8192 is full intensity,
// values outside 0..8192 are clamped, colours go through the sRGB curve,
// alpha does not.
TEST(Decode64Bit, LinearLightBecomesSrgb) {
  // Negative values wrap to their two's complement bits, so -100 is stored as 0xFF9C and has to be
  // read back as signed to be clamped to 0.
  const auto u16 = [](int value) { return static_cast<std::uint16_t>(value); };
  const std::uint16_t channels[] = {u16(0),    u16(8192), u16(4096), u16(4096),   // b g r a
                                    u16(-100), u16(9000), u16(20),   u16(8192)};  // clamped
  BmpSpec spec;
  spec.width = 2;
  spec.height = 1;
  spec.bitCount = 64;
  for (const std::uint16_t channel : channels) {
    // Each channel is stored low byte first. Two pixels of 8 bytes make a 16-byte row, already a
    // multiple of four, so no padding is added.
    spec.pixels.push_back(static_cast<std::uint8_t>(channel));
    spec.pixels.push_back(static_cast<std::uint8_t>(channel >> 8));
  }
  const bmp::Image image = bmp::Decode(BuildBmp(spec), {}, bmp::Alpha::Keep);
  // 20 / 8192 is below the curve's linear part's end: 12.92 * 0.00244 * 255 = 8.04.
  EXPECT_TRUE(SamePixels(image, BgrPicture{2, 1, {{0, 255, 188}, {0, 255, 8}}}));
  ASSERT_TRUE(image.HasAlpha());
  // 4096 is half intensity: as alpha it scales straight to 127.5, rounded to 128, while the same
  // value as red went through the curve to 188.
  EXPECT_EQ(image.AlphaLine(0)[0], 128);
  EXPECT_EQ(image.AlphaLine(0)[1], 255);
  EXPECT_FALSE(bmp::Decode(BuildBmp(spec)).HasAlpha());
}

}  // namespace
}  // namespace bmp_test
