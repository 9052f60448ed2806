// Reading only what a picture needs, from files and from streams.

#include "bmp/picture_input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <thread>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "bmp/file_bytes.h"
#include "bmp/input_kinds.h"
#include "bmp/png_jpeg.h"
#include "decode_expectations.h"
#include "support/bmp_builder.h"
#include "support/resource_limit.h"
#include "support/scratch_dir.h"

namespace bmp_test {
namespace {

using Kind = bmp::DecodeError::Kind;
using testing_support::ScratchDir;

constexpr std::uint64_t kTwoGigabytes = std::uint64_t{2} << 30;
// What reading may take beyond what the process already has: far less than
// the files below, which must therefore not be read whole.
constexpr std::uint64_t kMemoryAllowance = std::uint64_t{64} << 20;

std::vector<std::uint8_t> SmallPicture() {
  BmpSpec spec;
  spec.width = 3;
  spec.height = 2;
  spec.pixels = StoreRows({{0x112233, 0x445566, 0x778899}, {0xAABBCC, 0xDDEEFF, 0x010203}}, 24);
  return BuildBmp(spec);
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
               std::uint64_t size = 0) {
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  // The rest is a hole: the file takes no disk space for it.
  if (size > bytes.size()) std::filesystem::resize_file(path, size);
}

// What `read` makes of `bytes` sent through a pipe, as standard input would
// bring them. The reader may stop before the end: the writer then gives up.
template <typename Read>
auto ThroughPipe(const std::vector<std::uint8_t>& bytes, Read read) {
  int ends[2];
  EXPECT_EQ(::pipe(ends), 0);
  std::thread writer([&] {
    // A reader that has stopped makes the write fail rather than signal.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t wrote = ::write(ends[1], bytes.data() + done, bytes.size() - done);
      if (wrote <= 0) break;  // the reader gave up
      done += static_cast<std::size_t>(wrote);
    }
    ::close(ends[1]);
  });
  struct Closer {
    int descriptor;
    std::thread& writer;
    ~Closer() {
      ::close(descriptor);
      writer.join();
    }
  } closer{ends[0], writer};
  bmp::PictureInput input = bmp::PictureInput::Borrow(ends[0], "standard input");
  return read(input);
}

bmp::Image DecodeFromPipe(const std::vector<std::uint8_t>& bytes,
                          const bmp::DecodeLimits& limits = {}) {
  return ThroughPipe(bytes, [&](bmp::PictureInput& input) {
    return bmp::DecodeParts(bmp::ReadBmp(input, limits), limits);
  });
}

TEST(PictureInput, AFileFarLongerThanItsPictureIsReadOnlyAsFarAsThePicture) {
  const ScratchDir scratch;
  std::vector<std::uint8_t> file = SmallPicture();
  const BgrPicture expected = PixelsOf(bmp::Decode(file));
  WriteFile(scratch / "long.bmp", file, kTwoGigabytes);
  const testing_support::ResourceLimit limit(
      RLIMIT_AS, testing_support::AddressSpaceBytes() + kMemoryAllowance);
  EXPECT_TRUE(SamePixels(bmp::DecodeBmpFile(scratch / "long.bmp"), expected));
}

TEST(PictureInput, AHeaderOverTheSizeLimitIsRefusedBeforeTheRestIsRead) {
  const ScratchDir scratch;
  BmpSpec spec;
  spec.width = 100000;
  spec.height = 10000;  // 10^9 pixels, past the limit of 2^28
  WriteFile(scratch / "huge.bmp", BuildBmp(spec), kTwoGigabytes);
  const testing_support::ResourceLimit limit(
      RLIMIT_AS, testing_support::AddressSpaceBytes() + kMemoryAllowance);
  EXPECT_TRUE(Refuses([&] { return bmp::DecodeBmpFile(scratch / "huge.bmp"); }, Kind::TooLarge,
                      "100000 x 10000 pixels"));
}

// The pixels may lie far behind the palette; the gap is never read.
TEST(PictureInput, AGapBeforeThePixelsIsSkipped) {
  const ScratchDir scratch;
  const std::vector<std::uint8_t> compact = SmallPicture();
  const BgrPicture expected = PixelsOf(bmp::Decode(compact));
  const std::uint32_t offset = 1u << 30;
  std::vector<std::uint8_t> head(compact.begin(), compact.begin() + 54);
  for (std::size_t i = 0; i < 4; ++i) head[10 + i] = static_cast<std::uint8_t>(offset >> (8 * i));
  WriteFile(scratch / "gap.bmp", head, offset);
  {
    std::fstream out(scratch / "gap.bmp", std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(offset);
    out.write(reinterpret_cast<const char*>(compact.data() + 54),
              static_cast<std::streamsize>(compact.size() - 54));
  }
  const testing_support::ResourceLimit limit(
      RLIMIT_AS, testing_support::AddressSpaceBytes() + kMemoryAllowance);
  EXPECT_TRUE(SamePixels(bmp::DecodeBmpFile(scratch / "gap.bmp"), expected));
}

TEST(PictureInput, AStreamGivesWhatTheFileGives) {
  const std::vector<std::uint8_t> file = SmallPicture();
  EXPECT_TRUE(SamePixels(DecodeFromPipe(file), PixelsOf(bmp::Decode(file))));

  // Longer than the head that is read first, RLE-compressed, trailing bytes.
  BmpSpec spec;
  spec.width = 600;
  spec.height = 2;
  spec.bitCount = 8;
  spec.compression = 1;
  spec.palette = DistinctPalette(256);
  for (int row = 0; row < 2; ++row) {
    for (int run = 0; run < 4; ++run) {
      spec.pixels.insert(spec.pixels.end(), {150, static_cast<std::uint8_t>(row * 4 + run)});
    }
    spec.pixels.insert(spec.pixels.end(), {0, 0});
  }
  spec.pixels.insert(spec.pixels.end(), {0, 1});
  spec.pixels.resize(spec.pixels.size() + 5000, 0xEE);
  const std::vector<std::uint8_t> rle = BuildBmp(spec);
  EXPECT_TRUE(SamePixels(DecodeFromPipe(rle), PixelsOf(bmp::Decode(rle))));

  EXPECT_EQ(DecodeFromPipe({}).Width(), 0);
}

// A pixel offset past the end of the file is not believed: the pixels are
// taken to follow the palette, on a stream as in a file.
TEST(PictureInput, AStreamWithAPixelOffsetPastItsEndFindsThePixelsAfterThePalette) {
  BmpSpec spec;
  spec.width = 700;
  spec.height = 1;
  spec.pixels = StoreRows({std::vector<std::uint32_t>(700, 0x123456)}, 24);
  spec.pixelOffset = 1u << 20;
  const std::vector<std::uint8_t> file = BuildBmp(spec);
  const BgrPicture expected = PixelsOf(bmp::Decode(file));
  EXPECT_EQ(expected.At(699, 0), (Bgr{0x56, 0x34, 0x12}));
  EXPECT_TRUE(SamePixels(DecodeFromPipe(file), expected));
}

TEST(PictureInput, AStreamGoingOnPastTheCapIsRefused) {
  const bmp::DecodeLimits limits{16};
  std::vector<std::uint8_t> file = SmallPicture();
  file.resize(bmp::MaxInputBytes(limits) + 1, 0);
  EXPECT_TRUE(
      Refuses([&] { return DecodeFromPipe(file, limits); }, Kind::TooLarge, "goes on past"));
  file.resize(bmp::MaxInputBytes(limits));
  EXPECT_EQ(DecodeFromPipe(file, limits).Width(), 3);
}

TEST(PictureInput, ReadAllBytesRefusesAFileOverTheCapUnread) {
  const ScratchDir scratch;
  const bmp::DecodeLimits limits{16};
  WriteFile(scratch / "big.png", {0x89, 'P', 'N', 'G'}, bmp::MaxInputBytes(limits) + 1);
  bmp::PictureInput input = bmp::PictureInput::Open(scratch / "big.png");
  EXPECT_THROW(bmp::ReadAllBytes(input, limits), bmp::DecodeError);

  WriteFile(scratch / "small.png", {0x89, 'P', 'N', 'G'});
  bmp::PictureInput small = bmp::PictureInput::Open(scratch / "small.png");
  EXPECT_EQ(bmp::ReadAllBytes(small, limits), (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}));
}

std::vector<std::uint8_t> WriterFixture(const char* name) {
  return bmp::ReadFileBytes(std::filesystem::path(BMPCONV_TESTDATA_DIR) / "writers" / "fixtures" /
                            name);
}

// PNG and JPEG are decoded as they are read: a source gives only the bytes
// the picture needs, from a file or a stream, with the first bytes that
// were read to tell the kind handed back first.
bmp::Image DecodeFromSource(bmp::PictureInput& input, const std::vector<std::uint8_t>& file,
                            const bmp::DecodeLimits& limits = {}) {
  std::vector<std::uint8_t> head(file.begin(), file.begin() + 8);
  if (input.FileSize() < 0) {
    EXPECT_EQ(input.ReadFull(head.data(), head.size()), head.size());
  }
  bmp::PictureInputSource source(input, head, limits);
  return std::move(bmp::KindOf(file)->decode(source, limits, bmp::Alpha::Drop).front());
}

TEST(PictureInputSource, APngOrJpegFarLongerThanItsPictureIsReadOnlyAsFarAsThePicture) {
  for (const char* name : {"im-rgb24.png", "im-ycbcr.jpg"}) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> file = WriterFixture(name);
    const BgrPicture expected = PixelsOf(
        std::string_view(name).ends_with(".png") ? bmp::DecodePng(file) : bmp::DecodeJpeg(file));

    const ScratchDir scratch;
    WriteFile(scratch / "long", file, kTwoGigabytes);
    bmp::PictureInput input = bmp::PictureInput::Open(scratch / "long");
    {
      const testing_support::ResourceLimit limit(
          RLIMIT_AS, testing_support::AddressSpaceBytes() + kMemoryAllowance);
      EXPECT_TRUE(SamePixels(DecodeFromSource(input, file), expected));
    }

    // On a stream, far more than a pipe holds follows the picture.
    std::vector<std::uint8_t> stream = file;
    stream.resize(file.size() + (std::size_t{8} << 20), 0x5A);
    EXPECT_TRUE(SamePixels(
        ThroughPipe(stream,
                    [&](bmp::PictureInput& piped) { return DecodeFromSource(piped, file); }),
        expected));
  }
}

// Chunks a PNG reader skips, one after another past the input cap.
TEST(PictureInputSource, APngStreamGoingOnPastTheCapIsRefused) {
  const bmp::DecodeLimits limits{16};
  const std::vector<std::uint8_t> png = WriterFixture("im-rgb24.png");
  std::vector<std::uint8_t> stream(png.begin(), png.begin() + 33);  // signature and IHDR
  const std::uint32_t length = 4000000;
  while (stream.size() <= bmp::MaxInputBytes(limits)) {
    for (int shift = 24; shift >= 0; shift -= 8) {
      stream.push_back(static_cast<std::uint8_t>(length >> shift));
    }
    stream.insert(stream.end(), {'t', 'e', 'S', 't'});
    stream.resize(stream.size() + length + 4, 0);
  }
  EXPECT_TRUE(Refuses(
      [&] {
        return ThroughPipe(
            stream, [&](bmp::PictureInput& piped) { return DecodeFromSource(piped, png, limits); });
      },
      Kind::TooLarge, "goes on past"));
}

TEST(PictureInput, OpeningFailuresNameTheFile) {
  const ScratchDir scratch;
  EXPECT_THROW(bmp::PictureInput::Open(scratch / "missing.bmp"), bmp::FileReadError);
  EXPECT_THROW(bmp::PictureInput::Open(scratch.path()), bmp::FileReadError);
  try {
    bmp::PictureInput::Open(scratch / "missing.bmp");
  } catch (const bmp::FileReadError& error) {
    EXPECT_NE(std::string(error.what()).find("missing.bmp"), std::string::npos);
  }
}

// Headers are checked on the head alone with the same reasons as a whole
// file gets.
TEST(PictureInput, ACutShortFileKeepsItsReason) {
  const ScratchDir scratch;
  std::vector<std::uint8_t> file = SmallPicture();
  file.resize(file.size() - 4);
  WriteFile(scratch / "short.bmp", file);
  EXPECT_TRUE(Refuses([&] { return bmp::DecodeBmpFile(scratch / "short.bmp"); }, Kind::Truncated,
                      "1 of 2 rows missing"));
}

}  // namespace
}  // namespace bmp_test
