// OS/2 1-bit pictures coded with the fax machines' one-dimensional code.

#include <gtest/gtest.h>

#include <vector>

#include "bmp/bmp_decoder.h"
#include "decode_expectations.h"
#include "support/bmp_builder.h"

namespace bmp_test {
namespace {

using Kind = bmp::DecodeError::Kind;
using Rows = std::vector<std::vector<std::uint32_t>>;

const Bgr kWhite{250, 251, 252};
const Bgr kBlack{1, 2, 3};

std::vector<std::uint8_t> HuffmanFile(std::int32_t width, std::int32_t height,
                                      std::vector<std::uint8_t> data) {
  BmpSpec spec;
  spec.headerSize = 64;
  spec.width = width;
  spec.height = height;
  spec.bitCount = 1;
  spec.compression = 3;
  spec.palette = {kWhite, kBlack};
  spec.pixels = std::move(data);
  return BuildBmp(spec);
}

BgrPicture Expected(const Rows& rows) {
  BgrPicture picture{
      static_cast<std::int32_t>(rows[0].size()), static_cast<std::int32_t>(rows.size()), {}};
  for (const auto& row : rows) {
    for (const std::uint32_t value : row) picture.pixels.push_back(value == 0 ? kWhite : kBlack);
  }
  return picture;
}

std::vector<std::uint32_t> Runs(std::initializer_list<std::pair<std::uint32_t, int>> runs) {
  std::vector<std::uint32_t> row;
  for (const auto& [value, count] : runs)
    row.insert(row.end(), static_cast<std::size_t>(count), value);
  return row;
}

// Terminating codes alone, make-up codes of each colour, the make-up codes
// both colours share (1792 and up, repeated past 2560), and rows that start
// black (after a white run of 0).
TEST(DecodeHuffman1D, RunsOfEveryLength) {
  const Rows shortRuns = {Runs({{0, 1}, {1, 2}, {0, 3}, {1, 1}}), Runs({{1, 4}, {0, 3}}),
                          Runs({{0, 7}})};
  const auto file = HuffmanFile(7, 3, HuffmanRows(shortRuns));
  EXPECT_TRUE(SamePixels(bmp::Decode(file), Expected(shortRuns)));

  const Rows longRuns = {Runs({{0, 130}, {1, 1800}, {0, 1}, {1, 3269}}), Runs({{1, 5200}})};
  EXPECT_TRUE(
      SamePixels(bmp::Decode(HuffmanFile(5200, 2, HuffmanRows(longRuns))), Expected(longRuns)));
}

TEST(DecodeHuffman1D, Refusals) {
  // A row of eight pixels in a picture four wide.
  EXPECT_TRUE(RefusedAs(HuffmanFile(4, 1, HuffmanRows({Runs({{0, 2}, {1, 6}})})), Kind::Malformed,
                        "a Huffman run of 6 pixels at column 3 runs past the end of row 1 of 1"));
  // An end of line, then eight 0 bits and a 1: no code of either colour.
  EXPECT_TRUE(RefusedAs(HuffmanFile(4, 1, {0x00, 0x10, 0x08, 0x00}), Kind::Malformed,
                        "no Huffman code in row 1 of 1 from the top at column 1"));
  // The second of two rows is missing, then half of the first.
  std::vector<std::uint8_t> data = HuffmanRows({Runs({{0, 2}, {1, 2}}), Runs({{1, 4}})});
  EXPECT_TRUE(RefusedAs(HuffmanFile(4, 3, data), Kind::Truncated,
                        "the file ends before the Huffman data reaches row 1 of 3"));
  data.resize(2);
  EXPECT_TRUE(RefusedAs(HuffmanFile(4, 2, data), Kind::Truncated, "Huffman data"));
}

}  // namespace
}  // namespace bmp_test
