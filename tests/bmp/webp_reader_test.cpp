// WebP pictures that Pillow wrote losslessly against the pictures they were
// made from, a lossy one within a tolerance, and damaged or hostile files.

#include "bmp/webp_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

const fs::path kWebp = fs::path(BMPCONV_TESTDATA_DIR) / "webp";

bmp::Frames DecodeWebpBytes(const std::vector<std::uint8_t>& bytes,
                            bmp::Alpha alpha = bmp::Alpha::Keep,
                            const bmp::DecodeLimits& limits = {}) {
  bmp::SpanSource source(bytes);
  return bmp::DecodeWebp(source, limits, alpha);
}

bmp::Image Source(const std::string& name) {
  return bmp::DecodePng(bmp::ReadFileBytes(kWebp / name), {}, bmp::Alpha::Keep);
}

TEST(DecodeWebp, LosslessFramesAreTheirSourcePictures) {
  const std::pair<const char*, std::size_t> files[] = {{"anim", 3}, {"still", 1}};
  for (const auto& [name, count] : files) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> webp =
        bmp::ReadFileBytes(kWebp / (std::string(name) + ".webp"));
    for (const bmp::Alpha alpha : {bmp::Alpha::Keep, bmp::Alpha::Drop}) {
      const bmp::Frames frames = DecodeWebpBytes(webp, alpha);
      ASSERT_EQ(frames.size(), count);
      for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const bmp::Image source = Source(std::string(name) + "-" + std::to_string(i) + ".png");
        if (alpha == bmp::Alpha::Keep) {
          EXPECT_TRUE(SameFrame(frames[i], source, false));
        } else {
          EXPECT_FALSE(frames[i].HasAlpha());
        }
      }
    }
  }
  EXPECT_FALSE(DecodeWebpBytes(bmp::ReadFileBytes(kWebp / "still.webp")).front().HasAlpha());
}

TEST(DecodeWebp, LossyIsCloseToItsSource) {
  const bmp::Image image = DecodeWebpBytes(bmp::ReadFileBytes(kWebp / "lossy.webp")).front();
  const bmp::Image source = Source("lossy-0.png");
  ASSERT_EQ(image.Width(), source.Width());
  ASSERT_EQ(image.Height(), source.Height());
  long total = 0;
  for (std::int32_t y = 0; y < image.Height(); ++y) {
    for (std::int32_t x = 0; x < image.Width() * 3; ++x) {
      total += std::abs(image.ScanLine(y)[x] - source.ScanLine(y)[x]);
    }
  }
  // A channel swapped or a row shifted costs far more than quality 90 does.
  EXPECT_LT(total / (image.Width() * image.Height() * 3), 8)
      << total / (image.Width() * image.Height() * 3);
}

TEST(DecodeWebp, RefusesDamagedAndHostileFiles) {
  const std::vector<std::uint8_t> anim = bmp::ReadFileBytes(kWebp / "anim.webp");
  const auto refuses = [](std::vector<std::uint8_t> bytes, Kind kind, const char* reason,
                          const bmp::DecodeLimits& limits = {}) {
    return Refuses([&] { return DecodeWebpBytes(bytes, bmp::Alpha::Keep, limits).front(); }, kind,
                   reason);
  };
  EXPECT_TRUE(refuses({anim.begin(), anim.begin() + 600}, Kind::Truncated, "ends inside"));
  std::vector<std::uint8_t> broken = anim;
  broken[12] = 'X';  // the first chunk's name
  EXPECT_TRUE(refuses(broken, Kind::Malformed, "broken"));
  // The caps, from the headers before libwebp's canvas is allocated.
  EXPECT_TRUE(refuses(anim, Kind::TooLarge, "12 x 9 pixels", bmp::DecodeLimits{100}));
  EXPECT_TRUE(refuses(anim, Kind::TooLarge, "3 frames of 12 x 9", bmp::DecodeLimits{200}));
  // Huge canvases claimed by a file of a kilobyte: the canvas's width and
  // height less one, three bytes each, in its VP8X chunk.
  const auto withCanvas = [&anim](std::uint32_t side) {
    std::vector<std::uint8_t> bytes = anim;
    for (std::size_t i = 0; i < 3; ++i) {
      bytes[24 + i] = bytes[27 + i] = static_cast<std::uint8_t>((side - 1) >> (8 * i));
    }
    return bytes;
  };
  const testing_support::ResourceLimit limit(
      RLIMIT_AS, testing_support::AddressSpaceBytes() + (std::uint64_t{64} << 20));
  EXPECT_TRUE(refuses(withCanvas(20000), Kind::TooLarge, "20000 x 20000 pixels"));
  EXPECT_TRUE(refuses(withCanvas(16384), Kind::TooLarge, "3 frames of 16384 x 16384"));
}

}  // namespace
}  // namespace bmp_test
