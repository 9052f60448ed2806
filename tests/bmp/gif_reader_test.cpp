// GIF pictures: every frame of animations that ImageMagick and ffmpeg wrote
// against ImageMagick's own composition of them, and hostile files refused
// by the caps before they cost memory or time.

#include "bmp/gif_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <optional>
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

const fs::path kGifs = fs::path(BMPCONV_TESTDATA_DIR) / "gif";

bmp::Frames DecodeGifBytes(const std::vector<std::uint8_t>& bytes,
                           const bmp::DecodeLimits& limits = {},
                           bmp::Alpha alpha = bmp::Alpha::Keep) {
  bmp::SpanSource source(bytes);
  return bmp::DecodeGif(source, limits, alpha);
}

struct Animation {
  const char* name;
  std::size_t frames;
};

TEST(DecodeGif, EveryFrameIsWhatImageMagickComposes) {
  const Animation animations[] = {
      {"im-disposal", 5}, {"im-partial", 3}, {"ff-testsrc", 4}, {"im-interlaced", 1}};
  for (const auto& [name, count] : animations) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> gif = bmp::ReadFileBytes(kGifs / (std::string(name) + ".gif"));
    for (const bmp::Alpha alpha : {bmp::Alpha::Keep, bmp::Alpha::Drop}) {
      const bmp::Frames frames = DecodeGifBytes(gif, {}, alpha);
      ASSERT_EQ(frames.size(), count);
      for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const bmp::Image reference = bmp::DecodePng(
            bmp::ReadFileBytes(kGifs / (std::string(name) + "-" + std::to_string(i) + ".png")), {},
            bmp::Alpha::Keep);
        EXPECT_TRUE(SameFrame(frames[i], reference, alpha == bmp::Alpha::Drop));
      }
    }
  }
}

TEST(DecodeGif, OpacityIsKeptOnlyWhereSomePixelIsTransparent) {
  const auto keeps = [](const char* name) {
    return DecodeGifBytes(bmp::ReadFileBytes(kGifs / name)).front().HasAlpha();
  };
  EXPECT_FALSE(keeps("im-interlaced.gif"));
  EXPECT_TRUE(keeps("im-partial.gif"));
}

// A GIF file built byte by byte: a logical screen with a two-colour table,
// and frames of one pixel.
class GifBytes {
 public:
  GifBytes(std::uint16_t width, std::uint16_t height) {
    Append("GIF89a");
    Word(width);
    Word(height);
    Append({0x80, 0, 0});              // a global table of 2 colours
    Append({0, 0, 0, 255, 255, 255});  // black, white
  }

  // A frame of one pixel of colour 1 at `left`, `top`, claiming to be
  // `width` x `height` (its data holds the one pixel only).
  GifBytes& Frame(std::uint16_t left = 0, std::uint16_t top = 0, std::uint16_t width = 1,
                  std::uint16_t height = 1) {
    bytes_.push_back(0x2C);
    Word(left);
    Word(top);
    Word(width);
    Word(height);
    bytes_.push_back(0);
    // Code size 2: clear, index 1, end, packed low bits first.
    Append({2, 2, 0x4C, 0x01, 0});
    return *this;
  }

  std::vector<std::uint8_t> End() {
    bytes_.push_back(0x3B);
    return bytes_;
  }

 private:
  void Append(const std::string& text) {
    for (const char c : text) bytes_.push_back(static_cast<std::uint8_t>(c));
  }
  void Append(std::initializer_list<std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) bytes_.push_back(byte);
  }
  void Word(std::uint16_t value) {
    bytes_.push_back(static_cast<std::uint8_t>(value));
    bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
  }

  std::vector<std::uint8_t> bytes_;
};

TEST(DecodeGif, AFrameIsCutAtTheScreensEdges) {
  const bmp::Frames frames =
      DecodeGifBytes(GifBytes(2, 2).Frame(1, 1).Frame(5, 0).Frame(0, 60000).End());
  ASSERT_EQ(frames.size(), 3u);
  for (const bmp::Image& frame : frames) {
    EXPECT_EQ(frame.ScanLine(0)[0], 0);     // the background colour, black
    EXPECT_EQ(frame.ScanLine(1)[3], 0xFF);  // white, from the first frame on
  }
}

TEST(DecodeGif, RefusesBrokenFilesWithAReason) {
  const std::vector<std::uint8_t> gif = bmp::ReadFileBytes(kGifs / "ff-testsrc.gif");
  const auto refuses = [](std::vector<std::uint8_t> bytes, Kind kind, const char* reason) {
    return Refuses([&] { return DecodeGifBytes(bytes).front(); }, kind, reason);
  };
  // Cut inside the colour table and inside the last frame.
  for (const std::size_t size : {std::size_t{300}, gif.size() - 20}) {
    EXPECT_TRUE(refuses({gif.begin(), gif.begin() + static_cast<std::ptrdiff_t>(size)},
                        Kind::Truncated, "ends inside its GIF data"))
        << size;
  }
  EXPECT_TRUE(refuses(GifBytes(4, 4).End(), Kind::Malformed, "holds no frame"));
  EXPECT_TRUE(refuses(GifBytes(0, 4).Frame().End(), Kind::Malformed, "screen"));
  std::vector<std::uint8_t> noTable = GifBytes(1, 1).Frame().End();
  noTable[10] = 0;  // no global colour table, and the frame has none
  noTable.erase(noTable.begin() + 13, noTable.begin() + 19);
  EXPECT_TRUE(refuses(noTable, Kind::Malformed, "no colour table"));
}

// A GIF bomb: a small file that claims a huge screen or thousands of frames
// is refused from what it claims, before the frames' memory is taken, and
// so at once (bench/decode_bench measures how fast).
TEST(DecodeGif, BombsAreRefusedByTheCapsBeforeTheyCostMemory) {
  GifBytes manyFrames(16384, 16384);  // as many pixels as the cap allows
  for (int i = 0; i < 5000; ++i) manyFrames.Frame();
  const std::vector<std::uint8_t> thousands = manyFrames.End();
  GifBytes tiny(1, 1);
  for (std::size_t i = 0; i <= bmp::kMaxFrames; ++i) tiny.Frame();
  const std::vector<std::uint8_t> tooMany = tiny.End();
  const std::vector<std::uint8_t> hugeScreen = GifBytes(65535, 65535).Frame().End();
  const std::vector<std::uint8_t> hugeFrames =
      GifBytes(16, 16).Frame(0, 0, 65535, 65535).End();  // claims 2^32 pixels to decode

  // AddressSanitizer's quarantine keeps what was freed, and its allocator
  // fails outright under the limit; there its own allocation cap stands in.
  std::optional<testing_support::ResourceLimit> limit;
  if (!testing_support::kUnderAddressSanitizer) {
    limit.emplace(RLIMIT_AS, testing_support::AddressSpaceBytes() + (std::uint64_t{64} << 20));
  }
  EXPECT_TRUE(Refuses([&] { return DecodeGifBytes(thousands).front(); }, Kind::TooLarge,
                      "2 frames of 16384 x 16384"));
  EXPECT_TRUE(Refuses([&] { return DecodeGifBytes(tooMany).front(); }, Kind::TooLarge,
                      "more than 65536 frames"));
  EXPECT_TRUE(Refuses([&] { return DecodeGifBytes(hugeScreen).front(); }, Kind::TooLarge,
                      "65535 x 65535 pixels"));
  EXPECT_TRUE(Refuses([&] { return DecodeGifBytes(hugeFrames).front(); }, Kind::TooLarge,
                      "frames hold more than"));
}

}  // namespace
}  // namespace bmp_test
