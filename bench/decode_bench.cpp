// Decoding speed of 4096 x 4096 pictures (4093 x 4096 for the padded RLE8)
// of each kind, in bytes of decoded
// pixels (3 a pixel) per second. The file's bytes are copied outside the
// timing, since Decode takes them over.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "support/bmp_builder.h"  // in tests/: BMP files made to order

namespace {

using bmp_test::BmpSpec;

constexpr std::int32_t kSide = 4096;

using Rows = std::vector<std::vector<std::uint32_t>>;

// Rows of random values below `limit`.
Rows RandomRows(std::uint32_t limit) {
  std::mt19937 random(7);
  Rows rows(kSide, std::vector<std::uint32_t>(kSide));
  for (auto& row : rows) {
    for (std::uint32_t& value : row) value = static_cast<std::uint32_t>(random() % limit);
  }
  return rows;
}

BmpSpec SquareSpec(std::uint16_t bitCount, std::uint32_t compression) {
  BmpSpec spec;
  spec.width = kSide;
  spec.height = kSide;
  spec.bitCount = bitCount;
  spec.compression = compression;
  return spec;
}

std::vector<std::uint8_t> Bgr24File() {
  BmpSpec spec = SquareSpec(24, 0);
  spec.pixels = bmp_test::StoreRows(RandomRows(1u << 24), 24);
  return bmp_test::BuildBmp(spec);
}

std::vector<std::uint8_t> Indexed8File() {
  BmpSpec spec = SquareSpec(8, 0);
  spec.palette = bmp_test::DistinctPalette(256);
  spec.pixels = bmp_test::StoreRows(RandomRows(256), 8);
  return bmp_test::BuildBmp(spec);
}

// Masks in an order other than the plain 32-bit one, so every channel is
// unpacked: red, green, blue in the upper three bytes, alpha in the lowest.
std::vector<std::uint8_t> Bitfields32File() {
  BmpSpec spec = SquareSpec(32, 3);
  spec.masks = {0xFF000000, 0x00FF0000, 0x0000FF00};
  spec.pixels = bmp_test::StoreRows(RandomRows(0xFFFFFFFF), 32);
  return bmp_test::BuildBmp(spec);
}

std::vector<std::uint8_t> Bitfields16File() {
  BmpSpec spec = SquareSpec(16, 3);
  spec.masks = {0xF800, 0x07E0, 0x001F};
  spec.pixels = bmp_test::StoreRows(RandomRows(0x10000), 16);
  return bmp_test::BuildBmp(spec);
}

// Runs of 1 to 64 pixels mixed with absolute runs of 3 to 34, as an encoder
// writes a picture with flat areas and detail, up to `width` pixels.
void AppendRle8Runs(std::vector<std::uint8_t>& stream, std::int32_t width, std::mt19937& random) {
  std::int32_t x = 0;
  while (x < width) {
    const std::int32_t left = width - x;
    if (left >= 3 && random() % 2 == 0) {
      const auto count = static_cast<std::uint8_t>(std::min<std::int32_t>(left, 3 + random() % 32));
      stream.insert(stream.end(), {0, count});
      for (int i = 0; i < count; ++i) stream.push_back(static_cast<std::uint8_t>(random()));
      if (count % 2 != 0) stream.push_back(0);
      x += count;
    } else {
      const auto count = static_cast<std::uint8_t>(std::min<std::int32_t>(left, 1 + random() % 64));
      stream.insert(stream.end(), {count, static_cast<std::uint8_t>(random())});
      x += count;
    }
  }
}

// An RLE8 picture of `width` x kSide whose rows are such runs, each row
// followed by `rowEnd`.
std::vector<std::uint8_t> Rle8File(std::int32_t width, std::initializer_list<std::uint8_t> rowEnd,
                                   std::mt19937::result_type seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> stream;
  for (std::int32_t y = 0; y < kSide; ++y) {
    AppendRle8Runs(stream, width, random);
    stream.insert(stream.end(), rowEnd);
  }
  stream.insert(stream.end(), {0, 1});
  BmpSpec spec = SquareSpec(8, 1);
  spec.width = width;
  spec.palette = bmp_test::DistinctPalette(256);
  spec.pixels = std::move(stream);
  return bmp_test::BuildBmp(spec);
}

// Every row closed by an end of line.
std::vector<std::uint8_t> Rle8File() { return Rle8File(kSide, {0, 0}, 11); }

// RLE8 as ImageMagick and GraphicsMagick write a picture whose width is no
// multiple of 4: each row is runs and absolute runs up to the width, then a
// run that pads the row past it (dropped by the decoder), then an end of
// line. Rows of 4093 pixels, so the padding run is 3 pixels long.
std::vector<std::uint8_t> Rle8PaddedFile() { return Rle8File(kSide - 3, {3, 0, 0, 0}, 13); }

// OS/2 Huffman 1D, as a scanned page codes: white runs of 1 to 200 and black
// runs of 1 to 20.
std::vector<std::uint8_t> Huffman1DFile() {
  std::mt19937 random(17);
  Rows rows(kSide, std::vector<std::uint32_t>(kSide));
  for (auto& row : rows) {
    std::uint32_t colour = 0;
    for (std::size_t x = 0; x < row.size();) {
      const std::size_t run = 1 + random() % (colour == 0 ? 200 : 20);
      for (std::size_t end = std::min(row.size(), x + run); x < end; ++x) row[x] = colour;
      colour ^= 1;
    }
  }
  BmpSpec spec = SquareSpec(1, 3);
  spec.headerSize = 64;
  spec.palette = {{255, 255, 255}, {0, 0, 0}};
  spec.pixels = bmp_test::HuffmanRows(rows);
  return bmp_test::BuildBmp(spec);
}

void DecodeFile(benchmark::State& state, std::vector<std::uint8_t> (*makeFile)()) {
  const std::vector<std::uint8_t> file = makeFile();
  bmp::Image image;
  for (auto _ : state) {
    state.PauseTiming();
    image = bmp::Image{};
    std::vector<std::uint8_t> bytes = file;
    state.ResumeTiming();
    image = bmp::Decode(std::move(bytes));
    benchmark::DoNotOptimize(image.ScanLine(kSide - 1)[3 * image.Width() - 1]);
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t{image.Width()} * kSide * 3);
}

// A fixed count: the 24-bit decoding takes microseconds, and an automatic
// count would copy the file a million times outside the timing to fill the
// minimum time. Rates are of wall time, page faults of the fresh output
// included.
void FixedRuns(benchmark::internal::Benchmark* benchmark) {
  benchmark->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(DecodeFile, Bgr24, Bgr24File)->Apply(FixedRuns);
BENCHMARK_CAPTURE(DecodeFile, Indexed8, Indexed8File)->Apply(FixedRuns);
BENCHMARK_CAPTURE(DecodeFile, Bitfields32, Bitfields32File)->Apply(FixedRuns);
BENCHMARK_CAPTURE(DecodeFile, Bitfields16, Bitfields16File)->Apply(FixedRuns);
BENCHMARK_CAPTURE(DecodeFile, Rle8, Rle8File)->Apply(FixedRuns);
BENCHMARK_CAPTURE(DecodeFile, Rle8Padded, Rle8PaddedFile)->Apply(FixedRuns);
BENCHMARK_CAPTURE(DecodeFile, Huffman1D, Huffman1DFile)->Apply(FixedRuns);

}  // namespace
