// Netpbm pictures that netpbm wrote against netpbm's own reading of them,
// and damaged or hostile headers refused with a reason.

#include "bmp/netpbm_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bmp/file_bytes.h"
#include "bmp/png_jpeg.h"
#include "decode_expectations.h"
#include "support/resource_limit.h"

namespace bmp_test {
namespace {

namespace fs = std::filesystem;
using Kind = bmp::DecodeError::Kind;

const fs::path kNetpbm = fs::path(BMPCONV_TESTDATA_DIR) / "netpbm";

bmp::Image DecodeBytes(const std::vector<std::uint8_t>& bytes, bmp::Alpha alpha = bmp::Alpha::Keep,
                       const bmp::DecodeLimits& limits = {}) {
  bmp::SpanSource source(bytes);
  bmp::Frames frames = bmp::DecodeNetpbm(source, limits, alpha);
  // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and this
  // function must return an image. A refusal leaves as an exception from DecodeNetpbm before this
  // line.
  EXPECT_EQ(frames.size(), 1u);
  return std::move(frames.front());
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(DecodeNetpbm, EveryKindIsWhatNetpbmReads) {
  for (const char* name : {"rgb.ppm", "plain.ppm", "deep.ppm", "grey.pgm", "plain.pgm", "odd.pgm",
                           "bits.pbm", "plain.pbm", "rgba.pam"}) {
    SCOPED_TRACE(name);
    // The reference keeps the whole input name, so rgb.ppm is compared with rgb.ppm.png. Its
    // opacity is kept too, or rgba.pam would have nothing to be checked against.
    const bmp::Image reference = bmp::DecodePng(
        bmp::ReadFileBytes(kNetpbm / (std::string(name) + ".png")), {}, bmp::Alpha::Keep);
    const bmp::Image image = DecodeBytes(bmp::ReadFileBytes(kNetpbm / name));
    EXPECT_TRUE(SamePixels(image, PixelsOf(reference)));
    ASSERT_EQ(image.HasAlpha(), reference.HasAlpha());
    // Colours were compared above; this compares opacity, one byte a pixel. The loop does not run
    // for pictures without it, and the ASSERT before it makes sure that the reference has opacity
    // rows whenever the image does.
    for (std::int32_t y = 0; image.HasAlpha() && y < image.Height(); ++y) {
      EXPECT_EQ(std::vector<std::uint8_t>(image.AlphaLine(y), image.AlphaLine(y) + image.Width()),
                std::vector<std::uint8_t>(reference.AlphaLine(y),
                                          reference.AlphaLine(y) + reference.Width()))
          << "row " << y;
    }
  }
  EXPECT_FALSE(DecodeBytes(bmp::ReadFileBytes(kNetpbm / "rgba.pam"), bmp::Alpha::Drop).HasAlpha());
}

TEST(DecodeNetpbm, CommentsAndSpacingInTheHeader) {
  const BgrPicture expected{2, 1, {{0, 0, 255}, {255, 255, 255}}};
  // Comments stand both before the width and between width and height. The samples come as red,
  // green, blue, so 255 0 0 is the expected {0, 0, 255} in blue, green, red order.
  EXPECT_TRUE(SamePixels(
      DecodeBytes(Bytes("P3 # a comment\n 2\t# more\n1 255\n255 0 0 255 255 255")), expected));
  // Plain bitmap digits may touch: 01 is two pixels, 0 being white and 1 black.
  EXPECT_TRUE(SamePixels(DecodeBytes(Bytes("P1\n2 1\n01")),
                         BgrPicture{2, 1, {{255, 255, 255}, {0, 0, 0}}}));
}

TEST(DecodeNetpbm, RefusesDamagedAndHostileHeadersWithAReason) {
  // Each text is paired with the error kind and a piece of its message. The first needs 2 x 2 x 3
  // = 12 bytes of pixels and holds two; the P2 case has a sample of 11 over a maximum of 10.
  const std::pair<std::string, std::pair<Kind, const char*>> cases[] = {
      {"P6\n2 2\n255\n\x01\x02", {Kind::Truncated, "ends inside its Netpbm pixels"}},
      {"P6\n2 2", {Kind::Truncated, "ends inside"}},
      {"P5\n0 3\n255\n", {Kind::Malformed, "no pixels"}},
      {"P5\n2 1\n0\n\0\0", {Kind::Malformed, "maximum value is 0"}},
      {"P5\n2 1\n70000\n", {Kind::Malformed, "more than 65535"}},
      {"P5\nx 1\n255\n", {Kind::Malformed, "width is not a number"}},
      {"P2\n2 1\n10\n5 11", {Kind::Malformed, "past its maximum value"}},
      {"P1\n2 1\n02", {Kind::Malformed, "neither 0 nor 1"}},
      {"P7\nWIDTH 1\nHEIGHT 1\nDEPTH 5\nMAXVAL 255\nENDHDR\n", {Kind::Malformed, "depth"}},
      {"P7\nWIDTH 1\nHEIGHT 1\nMAXVAL 255\nENDHDR\n", {Kind::Malformed, "lacks"}},
      {"P7\nWIDTH 1\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\nCOLOUR 1\nENDHDR\n",
       {Kind::Malformed, "no known kind"}},
      // A header claiming far more pixels than the file holds, or than the
      // cap allows, is refused before anything of that size is allocated.
      {"P6\n16384 16384\n255\n", {Kind::Truncated, "ends inside its Netpbm pixels"}},
      {"P3\n16384 16384\n255\n1 2 3", {Kind::Truncated, "ends inside its Netpbm pixels"}},
      {"P6\n100000 100000\n255\n", {Kind::TooLarge, "100000 x 100000 pixels"}},
  };
  // Leaves 64 MiB beyond what the process has already mapped, for all the cases below. Pixels of
  // 16384 x 16384 at three bytes each would take 768 MiB, so allocating them up front would fail
  // instead of giving the expected Truncated.
  const testing_support::ResourceLimit limit(
      RLIMIT_AS, testing_support::AddressSpaceBytes() + (std::uint64_t{64} << 20));
  for (const auto& [text, refusal] : cases) {
    SCOPED_TRACE(text);
    const std::vector<std::uint8_t> bytes = Bytes(text);
    EXPECT_TRUE(Refuses([&bytes] { return DecodeBytes(bytes); }, refusal.first, refusal.second));
  }
}

}  // namespace
}  // namespace bmp_test
