// The hostile pictures of the decoder's fuzz corpus, files of a few hundred
// bytes to a few hundred kilobytes that once took gigabytes or minutes: each
// is refused or decoded within 64 MB more than the process holds. How long
// each takes is measured in bench/README.md.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "bmp/file_bytes.h"
#include "bmp/input_kinds.h"
#include "bmp/png_jpeg.h"
#include "decode_expectations.h"
#include "support/resource_limit.h"

namespace bmp_test {
namespace {

using Kind = bmp::DecodeError::Kind;

constexpr std::uint64_t kMemoryAllowance = std::uint64_t{64} << 20;

std::vector<std::uint8_t> CorpusFile(const std::string& name) {
  return bmp::ReadFileBytes(std::filesystem::path(BMPCONV_FUZZ_CORPUS_DIR) / "bmp_decoder" / name);
}

// The decoder bmp2hex picks for the file's kind; the BMP decoder for a BMP
// file, and for a file of no kind, which it refuses.
bmp::Image DecodeAnyKind(const std::vector<std::uint8_t>& file) {
  const bmp::InputKind* kind = bmp::KindOf(file);
  if (kind == nullptr || kind->readFile != nullptr) return bmp::Decode(file);
  bmp::SpanSource source(file);
  return std::move(kind->decode(source, {}, bmp::Alpha::Drop).front());
}

struct Bomb {
  const char* file;
  bool refused;
  Kind kind;           // when refused
  const char* reason;  // a part of the reason when refused
};

std::ostream& operator<<(std::ostream& out, const Bomb& bomb) { return out << bomb.file; }

class DecodeBomb : public ::testing::TestWithParam<Bomb> {};

TEST_P(DecodeBomb, IsRefusedOrDecodedWithinItsMemory) {
  const Bomb& bomb = GetParam();
  const std::vector<std::uint8_t> file = CorpusFile(bomb.file);
  const testing_support::ResourceLimit limit(
      RLIMIT_AS, testing_support::AddressSpaceBytes() + kMemoryAllowance);
  if (bomb.refused) {
    EXPECT_TRUE(Refuses([&] { return DecodeAnyKind(file); }, bomb.kind, bomb.reason));
  } else {
    const bmp::Image image = DecodeAnyKind(file);
    EXPECT_EQ(image.Width(), 1);
    EXPECT_EQ(image.Height(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, DecodeBomb,
    ::testing::Values(
        Bomb{"png-text-chunk-claiming-2g.png", true, Kind::TooLarge,
             "tEXt chunk of 2147483647 bytes"},
        Bomb{"png-image-data-after-last-row.png", false, {}, ""},
        Bomb{"bmp-png-image-data-after-last-row.bmp", false, {}, ""},
        Bomb{"png-huge-claim.png", true, Kind::Truncated, "ends inside its PNG data"},
        Bomb{"png-huge-claim-interlaced.png", true, Kind::Truncated, "ends inside its PNG data"},
        Bomb{"jpeg-3000-empty-scans.jpg", true, Kind::TooLarge, "more than 100 scans"},
        Bomb{"jpeg-huge-claim.jpg", true, Kind::Truncated, "ends inside its JPEG data"},
        Bomb{"jpeg-progressive-huge-claim.jpg", true, Kind::Truncated,
             "ends inside its JPEG data"}),
    [](const ::testing::TestParamInfo<Bomb>& param) { return TestNameOf(param.param.file); });

// Counts the bytes a decoder takes.
class CountingSource final : public bmp::ByteSource {
 public:
  explicit CountingSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::size_t Read(std::uint8_t* out, std::size_t count) noexcept override {
    const std::size_t got = bytes_.Read(out, count);
    given_ += got;
    return got;
  }
  std::size_t Given() const { return given_; }

 private:
  bmp::SpanSource bytes_;
  std::size_t given_ = 0;
};

// Image data that goes on after the last row is neither read nor inflated:
// of a quarter megabyte, no more than libpng's first buffers.
TEST(DecodeBomb, ImageDataAfterTheLastRowIsNotRead) {
  const std::vector<std::uint8_t> file = CorpusFile("png-image-data-after-last-row.png");
  CountingSource source(file);
  const bmp::Image image = bmp::DecodePng(source);
  EXPECT_EQ(image.Width(), 1);
  EXPECT_LT(source.Given(), std::size_t{64} << 10) << "of " << file.size();
}

std::vector<std::uint8_t> PictureFixture(const char* name) {
  return bmp::ReadFileBytes(std::filesystem::path(BMPCONV_TESTDATA_DIR) / "png_jpeg" / name);
}

// 17 MB of what a picture does not use, past what any small picture can
// need: a decoder reading from memory (a PNG or JPEG inside a BMP file) has
// no input cap to stop it otherwise.
TEST(DecodeBomb, DataFarPastWhatThePictureCanNeedIsRefused) {
  constexpr std::size_t kPadding = std::size_t{17} << 20;
  // Four-megabyte chunks of an unknown kind after the header.
  std::vector<std::uint8_t> png = PictureFixture("rgb8.png");
  std::vector<std::uint8_t> chunks;
  while (chunks.size() < kPadding) {
    const std::uint32_t length = 4 << 20;
    for (int shift = 24; shift >= 0; shift -= 8) {
      chunks.push_back(static_cast<std::uint8_t>(length >> shift));
    }
    chunks.insert(chunks.end(), {'t', 'e', 'S', 't'});
    chunks.resize(chunks.size() + length + 4, 0);
  }
  png.insert(png.begin() + 33, chunks.begin(), chunks.end());
  EXPECT_TRUE(Refuses([&] { return bmp::DecodePng(png); }, Kind::TooLarge,
                      "goes on past what a picture of its size can need"));

  // Comments of 64 kB before the second scan of a progressive file.
  std::vector<std::uint8_t> jpeg = PictureFixture("progressive.jpg");
  std::vector<std::uint8_t> comments;
  while (comments.size() < kPadding) {
    comments.insert(comments.end(), {0xFF, 0xFE, 0xFF, 0xFF});
    comments.resize(comments.size() + 0xFFFD, 'x');
  }
  const std::uint8_t scan[] = {0xFF, 0xDA};
  const auto first = std::search(jpeg.begin(), jpeg.end(), std::begin(scan), std::end(scan));
  const auto second = std::search(first + 2, jpeg.end(), std::begin(scan), std::end(scan));
  ASSERT_NE(second, jpeg.end());
  jpeg.insert(second, comments.begin(), comments.end());
  EXPECT_TRUE(Refuses([&] { return bmp::DecodeJpeg(jpeg); }, Kind::TooLarge,
                      "goes on past what a picture of its size can need"));
}

}  // namespace
}  // namespace bmp_test
