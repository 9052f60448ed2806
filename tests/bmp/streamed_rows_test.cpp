// Uncompressed 24-bit pictures read row by row from their files, against the
// pictures they hold and what Decode makes of them.

#include "bmp/streamed_rows.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "bmp/file_bytes.h"
#include "bmp/file_head.h"
#include "bmp/picture_rows.h"
#include "decode_expectations.h"
#include "support/bgr_picture.h"
#include "support/scratch_dir.h"

namespace bmp_test {
namespace {

namespace fs = std::filesystem;
using testing_support::BgrPicture;
using testing_support::Encode24BitBmp;
using testing_support::PatternPicture;
using testing_support::RowOrder;
using testing_support::ScratchDir;

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Every row `rows` gives, as a picture.
template <class Rows>
BgrPicture ReadRows(Rows& rows, std::int32_t width, std::int32_t height) {
  BgrPicture picture{width, height, {}};
  for (std::int32_t y = 0; y < height; ++y) {
    const std::uint8_t* row = [&rows] {
      if constexpr (std::is_same_v<Rows, bmp::PictureRows>) {
        return rows.Next().colours;
      } else {
        return rows.Next();
      }
    }();
    for (std::int32_t x = 0; x < width; ++x, row += 3)
      picture.pixels.push_back({row[0], row[1], row[2]});
  }
  return picture;
}

// The rows of the file at `path`, read row by row.
bmp::StreamedRows OpenRows(const fs::path& path) {
  bmp::PictureInput input = bmp::PictureInput::Open(path);
  const std::optional<bmp::FileHead> head = bmp::ReadFileHead(input, bmp::DecodeLimits{});
  EXPECT_TRUE(head && head->format.encoding == bmp::Encoding::Bgr24);
  return bmp::StreamedRows(std::move(input), *head);
}

std::string Describe(const BgrPicture& picture, RowOrder order) {
  return std::to_string(picture.width) + " x " + std::to_string(picture.height) +
         (order == RowOrder::BottomUp ? " bottom-up" : " top-down");
}

// Narrow rows with every amount of padding, many rows to a block and blocks
// that end inside the picture, and rows wider than a block.
TEST(StreamedRows, GiveEveryRowOfThePictureInEitherRowOrder) {
  const ScratchDir scratch;
  for (const auto& [width, height] : {std::pair(1, 1), std::pair(2, 3), std::pair(3, 5),
                                      std::pair(5, 2), std::pair(1000, 333), std::pair(50000, 5)}) {
    for (const RowOrder order : {RowOrder::BottomUp, RowOrder::TopDown}) {
      const BgrPicture picture = PatternPicture(width, height);
      SCOPED_TRACE(Describe(picture, order));
      WriteFile(scratch / "picture.bmp", Encode24BitBmp(picture, order));
      bmp::StreamedRows rows = OpenRows(scratch / "picture.bmp");
      ASSERT_EQ(rows.Width(), width);
      ASSERT_EQ(rows.Height(), height);
      EXPECT_TRUE(ReadRows(rows, width, height).pixels == picture.pixels);
    }
  }
}

// The headers ask only for the pixels of the last stored row, not its padding.
TEST(StreamedRows, ReadTheLastRowOfAFileThatEndsWithoutItsPadding) {
  const ScratchDir scratch;
  const BgrPicture picture = PatternPicture(1, 300);
  for (const RowOrder order : {RowOrder::BottomUp, RowOrder::TopDown}) {
    SCOPED_TRACE(Describe(picture, order));
    std::vector<std::uint8_t> file = Encode24BitBmp(picture, order);
    file.pop_back();
    WriteFile(scratch / "short.bmp", file);
    bmp::StreamedRows rows = OpenRows(scratch / "short.bmp");
    EXPECT_TRUE(ReadRows(rows, 1, 300).pixels == picture.pixels);
  }
}

// Blocks are read only as their rows are asked for, so a file cut short
// meanwhile must show as a refusal, not as rows of whatever the buffer held.
TEST(StreamedRows, AFileCutShortWhileItIsReadIsRefused) {
  const ScratchDir scratch;
  const BgrPicture picture = PatternPicture(1000, 333);
  WriteFile(scratch / "cut.bmp", Encode24BitBmp(picture));
  bmp::StreamedRows rows = OpenRows(scratch / "cut.bmp");
  fs::resize_file(scratch / "cut.bmp", 54 + 3000);
  try {
    for (std::int32_t y = 0; y < picture.height; ++y) rows.Next();
    ADD_FAILURE() << "every row was given";
  } catch (const bmp::DecodeError& error) {
    EXPECT_EQ(error.kind(), bmp::DecodeError::Kind::Truncated);
    EXPECT_NE(std::string(error.what()).find("cut short while it was read"), std::string::npos)
        << error.what();
  }
}

// Once read whole, a picture no longer depends on its file: cutting the file
// short does not take rows away.
TEST(ReadBmpRows, APictureReadWholeKeepsItsRowsWhenTheFileIsCutShort) {
  const ScratchDir scratch;
  const BgrPicture picture = PatternPicture(1000, 333);
  WriteFile(scratch / "cut.bmp", Encode24BitBmp(picture));
  bmp::PictureRows rows = bmp::ReadBmpRows(bmp::PictureInput::Open(scratch / "cut.bmp"));
  rows.ReadWhole();
  fs::resize_file(scratch / "cut.bmp", 54 + 3000);
  EXPECT_TRUE(ReadRows(rows, picture.width, picture.height).pixels == picture.pixels);
}

TEST(ReadBmpRows, GivesTheRowsDecodeGivesForEveryKindOfPicture) {
  const ScratchDir scratch;
  BmpSpec indexed;
  indexed.width = 3;
  indexed.height = 2;
  indexed.bitCount = 8;
  indexed.palette = DistinctPalette(256);
  indexed.pixels = {1, 2, 3, 0, 4, 5, 6, 0};
  const std::vector<std::vector<std::uint8_t>> files = {
      Encode24BitBmp(PatternPicture(7, 5), RowOrder::BottomUp),
      Encode24BitBmp(PatternPicture(7, 5), RowOrder::TopDown), BuildBmp(indexed)};
  for (const std::vector<std::uint8_t>& file : files) {
    const bmp::Image image = bmp::Decode(file);
    WriteFile(scratch / "picture.bmp", file);
    bmp::PictureRows rows = bmp::ReadBmpRows(bmp::PictureInput::Open(scratch / "picture.bmp"));
    ASSERT_EQ(rows.Width(), image.Width());
    ASSERT_EQ(rows.Height(), image.Height());
    EXPECT_TRUE(SamePixels(image, ReadRows(rows, image.Width(), image.Height())));
  }
}

// The rows of every uncompressed BMP file among the test data (palettes of
// 1, 2, 4 and 8 bits, 16- and 32-bit masks with and without alpha, 64 bits,
// OS/2 headers, written by real programs and from the BMP Suite), read row by
// row, against Decode; for palette pictures their indices too, looked up in
// the palette they come with. A file Decode refuses is refused row by row.
TEST(ReadBmpRows, EveryUncompressedTestFileGivesWhatDecodeGives) {
  const fs::path data(BMPCONV_TESTDATA_DIR);
  std::set<int> indexBits;
  for (const fs::path& folder : {data / "writers" / "fixtures", data / "bmpsuite" / "g",
                                 data / "bmpsuite" / "q", data / "bmpsuite" / "b"}) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().extension() != ".bmp") continue;
      SCOPED_TRACE(entry.path().filename().string());
      const std::vector<std::uint8_t> file = bmp::ReadFileBytes(entry.path());
      bmp::Image image;
      try {
        const bmp::PictureFormat format = bmp::ReadPictureFormat(file, bmp::DecodeLimits{});
        if (bmp::IsCompressed(format.encoding)) continue;
        image = bmp::Decode(file);
      } catch (const bmp::DecodeError& refusal) {
        EXPECT_THROW(
            {
              bmp::PictureRows rows = bmp::ReadBmpRows(bmp::PictureInput::Open(entry.path()));
              for (std::int32_t y = 0; y < rows.Height(); ++y) rows.Next();
            },
            bmp::DecodeError)
            << refusal.what();
        continue;
      }
      bmp::PictureRows rows = bmp::ReadBmpRows(bmp::PictureInput::Open(entry.path()));
      ASSERT_EQ(rows.Width(), image.Width());
      ASSERT_EQ(rows.Height(), image.Height());
      EXPECT_TRUE(SamePixels(image, ReadRows(rows, image.Width(), image.Height())));

      bmp::PictureRows indices = bmp::ReadBmpRows(bmp::PictureInput::Open(entry.path()));
      const bmp::Palette* palette = indices.IndexedPalette();
      if (palette == nullptr) continue;
      const int bits = indices.IndexBits();
      indexBits.insert(bits);
      const std::array<core::Bgr24, 256> colours = palette->Colours();
      BgrPicture looked{image.Width(), image.Height(), {}};
      for (std::int32_t y = 0; y < image.Height(); ++y) {
        const std::uint8_t* row = indices.NextIndices();
        for (std::int32_t x = 0; x < image.Width(); ++x) {
          const int bit = x * bits;  // from the most significant bit of the row's first byte
          const auto index =
              static_cast<std::uint8_t>((row[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1));
          const core::Bgr24& colour = colours[index];
          looked.pixels.push_back({colour.blue, colour.green, colour.red});
        }
      }
      EXPECT_TRUE(SamePixels(image, looked));
    }
  }
  // Palette pictures of every depth were read by their indices.
  EXPECT_EQ(indexBits, (std::set<int>{1, 2, 4, 8}));
}

// What the headers promise is checked before a row is read.
TEST(ReadBmpRows, RefusesAFileShorterThanItsRowsAsDecodeDoes) {
  const ScratchDir scratch;
  std::vector<std::uint8_t> file = Encode24BitBmp(PatternPicture(10, 10));
  file.resize(file.size() - 40);
  WriteFile(scratch / "short.bmp", file);
  try {
    bmp::ReadBmpRows(bmp::PictureInput::Open(scratch / "short.bmp"));
    ADD_FAILURE() << "the rows were opened";
  } catch (const bmp::DecodeError& error) {
    EXPECT_TRUE(RefusedAs(file, error.kind(), error.what())) << error.what();
  }
}

}  // namespace
}  // namespace bmp_test
