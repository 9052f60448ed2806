/*
 * Feeds the decoder broken, contradictory or oversized files and checks that each is refused with
 * the right error kind and message. The cases sit in three tables, for headers, sizes and masks,
 * which all run through the same parameterised test. Most start from one valid 2 x 2 picture of 24
 * bits and change a few fields or cut the file, so that the refusal can be traced to that change.
 * A new case needs only a table entry.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "decode_expectations.h"
#include "support/bmp_builder.h"

namespace bmp_test {
namespace {

using Kind = bmp::DecodeError::Kind;

// The file is kept as a function, so its bytes are built when the test runs and not while the
// tables are initialised at program start.
struct Refusal {
  const char* name;
  std::function<std::vector<std::uint8_t>()> file;
  Kind kind;
  const char* reason;  // a part of the message
};

// gtest prints parameters with this operator, so a failure shows the case's name.
std::ostream& operator<<(std::ostream& out, const Refusal& refusal) { return out << refusal.name; }

// The starting picture is complete: two rows of 6 pixel bytes and 2 padding bytes, 16 bytes in
// all. The change runs last and can override anything, but nothing is recomputed after it: a case
// that alters the size or depth keeps these 16 bytes unless it sets the pixels too.
BmpSpec With(const std::function<void(BmpSpec&)>& change) {
  BmpSpec spec;
  spec.width = 2;
  spec.height = 2;
  spec.pixels = StoreRows({{1, 2}, {3, 4}}, 24);
  change(spec);
  return spec;
}

std::vector<std::uint8_t> Built(const std::function<void(BmpSpec&)>& change) {
  return BuildBmp(With(change));
}

// The size must lie below the file's length, since a larger one would append zeros and not shorten
// the file.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> file, std::size_t size) {
  file.resize(size);
  return file;
}

// gtest needs these names to be unique within a table and made of letters, digits and underscores.
std::string RefusalName(const ::testing::TestParamInfo<Refusal>& param) { return param.param.name; }

class DecodeRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(DecodeRefuses, WithItsKindAndReason) {
  EXPECT_TRUE(RefusedAs(GetParam().file(), GetParam().kind, GetParam().reason));
}

// The cut sizes follow the layout: 10 lies in the 14-byte file header, 16 in the 4-byte size field
// after it, and 30 in the 40-byte bitmap header that ends at 54. SixtyFourBitsCutShort needs 2 * 8
// = 16 bytes a row, so the 16 bytes present fill one row and the other is missing.
const Refusal kHeaderRefusals[] = {
    {"ForeignSignature", [] { return std::vector<std::uint8_t>{'P', 'K', 3, 4, 0, 0}; },
     Kind::Malformed, "does not start with \"BM\""},
    {"OneByte", [] { return std::vector<std::uint8_t>{'B'}; }, Kind::Malformed,
     "does not start with \"BM\""},
    {"FileHeaderCut", [] { return Cut(Built([](BmpSpec&) {}), 10); }, Kind::Truncated,
     "file header"},
    {"HeaderSizeCut", [] { return Cut(Built([](BmpSpec&) {}), 16); }, Kind::Truncated,
     "size field of the bitmap header"},
    {"InfoHeaderCut", [] { return Cut(Built([](BmpSpec&) {}), 30); }, Kind::Truncated,
     "inside its 40-byte bitmap header"},
    {"UnknownHeaderSize", [] { return Built([](BmpSpec& s) { s.headerSize = 66; }); },
     Kind::Malformed, "header size 66"},
    {"HeaderSizeBelowCore", [] { return Built([](BmpSpec& s) { s.headerSize = 8; }); },
     Kind::Malformed, "header size 8"},
    {"TwoPlanes", [] { return Built([](BmpSpec& s) { s.planes = 2; }); }, Kind::Malformed,
     "2 planes"},
    {"OddBitCount", [] { return Built([](BmpSpec& s) { s.bitCount = 7; }); }, Kind::Malformed,
     "7 bits per pixel"},
    {"SixtyFourBitsCutShort", [] { return Built([](BmpSpec& s) { s.bitCount = 64; }); },
     Kind::Truncated, "1 of 2 rows missing"},
    {"EmbeddedJpeg",
     [] {
       return Built([](BmpSpec& s) {
         s.bitCount = 0;
         s.compression = 4;
         // A JPEG start marker and the beginning of the next segment, then nothing: the data is
         // recognised as JPEG, so the fault is its early end.
         s.pixels = {0xFF, 0xD8, 0xFF, 0xE0};
       });
     },
     Kind::Truncated, "the file ends inside its JPEG data"},
    {"EmbeddedPng",
     [] {
       return Built([](BmpSpec& s) {
         s.bitCount = 0;
         s.compression = 5;
         // Only half of the 8-byte PNG signature, so the data does not count as PNG at all. That
         // makes it Malformed, where the JPEG stub above is Truncated.
         s.pixels = {0x89, 'P', 'N', 'G'};
       });
     },
     Kind::Malformed, "this is not a PNG file"},
    {"UnknownCompression", [] { return Built([](BmpSpec& s) { s.compression = 9; }); },
     Kind::Malformed, "compression type 9"},
    {"Cmyk", [] { return Built([](BmpSpec& s) { s.compression = 11; }); }, Kind::Unsupported,
     "CMYK"},
    {"Os2Huffman",
     [] {
       return Built([](BmpSpec& s) {
         // The header size decides what a compression number means: 3 is Huffman coding in this
         // 64-byte OS/2 header but bit fields in a 40-byte one, and 4 is RLE24 here but JPEG
         // there.
         s.headerSize = 64;
         s.bitCount = 1;
         s.compression = 3;
         // With no data the first row decoded is the one missing. Rows are stored bottom-up but
         // counted from the top in messages, hence row 2 of 2.
         s.pixels = {};
       });
     },
     Kind::Truncated, "the file ends before the Huffman data reaches row 2 of 2"},
    {"Os2HuffmanTopDown",
     [] {
       return Built([](BmpSpec& s) {
         s.headerSize = 64;
         s.height = -2;
         s.bitCount = 1;
         s.compression = 3;
       });
     },
     Kind::Malformed, "Huffman-coded but stored top-down"},
    {"HuffmanWithFourBits",
     [] {
       return Built([](BmpSpec& s) {
         s.headerSize = 64;
         s.bitCount = 4;
         s.compression = 3;
       });
     },
     Kind::Malformed, "Huffman 1D compression needs 1 bits per pixel, not 4"},
    {"Rle8WithFourBits",
     [] {
       return Built([](BmpSpec& s) {
         s.bitCount = 4;
         s.compression = 1;
       });
     },
     Kind::Malformed, "RLE8 compression needs 8 bits per pixel, not 4"},
    {"Rle4WithEightBits",
     [] {
       return Built([](BmpSpec& s) {
         s.bitCount = 8;
         s.compression = 2;
       });
     },
     Kind::Malformed, "RLE4 compression needs 4 bits per pixel, not 8"},
    {"Rle24WithEightBits",
     [] {
       return Built([](BmpSpec& s) {
         s.headerSize = 64;
         s.bitCount = 8;
         s.compression = 4;
       });
     },
     Kind::Malformed, "RLE24 compression needs 24 bits per pixel, not 8"},
    {"RleTopDown",
     [] {
       return Built([](BmpSpec& s) {
         s.height = -2;
         s.bitCount = 8;
         s.compression = 1;
         // A complete RLE8 stream: two pixels of index 0, end of line, two more, end of bitmap.
         // The negative height is thus the only thing left to refuse.
         s.pixels = {2, 0, 0, 0, 2, 0, 0, 1};
       });
     },
     Kind::Malformed, "RLE-compressed but stored top-down"},
    {"BitfieldsWithTwentyFourBits",
     [] {
       return Built([](BmpSpec& s) {
         s.compression = 3;
         s.masks = {0xFF0000, 0xFF00, 0xFF};
       });
     },
     Kind::Malformed, "bit-field compression needs 16 or 32 bits per pixel, not 24"},
    {"MasksCut",
     [] {
       // The three masks take 12 bytes after the headers, from 54 to 66, so a cut at 60 falls
       // inside the second one.
       return Cut(Built([](BmpSpec& s) {
                    s.bitCount = 32;
                    s.compression = 3;
                    s.masks = {0xFF0000, 0xFF00, 0xFF};
                  }),
                  60);
     },
     Kind::Truncated, "bit masks"},
};

INSTANTIATE_TEST_SUITE_P(Headers, DecodeRefuses, ::testing::ValuesIn(kHeaderRefusals), RefusalName);

// Sizes are refused by their own checks before the amount of pixel data matters. The height
// -2147483648 needs its own case because its magnitude does not fit in 32 signed bits and cannot
// simply be negated. LastPixelByteMissing keeps 5 of the last row's 6 pixel bytes.
const Refusal kSizeRefusals[] = {
    {"ZeroWidth", [] { return Built([](BmpSpec& s) { s.width = 0; }); }, Kind::Malformed,
     "width is 0"},
    {"NegativeWidth", [] { return Built([](BmpSpec& s) { s.width = -2; }); }, Kind::Malformed,
     "width -2 is negative"},
    {"ZeroHeight", [] { return Built([](BmpSpec& s) { s.height = 0; }); }, Kind::Malformed,
     "height is 0"},
    {"HeightInt32Min",
     [] { return Built([](BmpSpec& s) { s.height = std::numeric_limits<std::int32_t>::min(); }); },
     Kind::Malformed, "height -2147483648"},
    {"FiftyThousandSquaredInASmallFile",
     [] {
       // 50000 * 50000 is 2,500,000,000, more than a signed 32-bit integer holds. The file is also
       // far too short, so expecting TooLarge fixes that the pixel limit is tested first.
       return Built([](BmpSpec& s) {
         s.width = 50000;
         s.height = 50000;
       });
     },
     Kind::TooLarge, "50000 x 50000 pixels"},
    {"FiftyThousandSquaredTopDown",
     [] {
       return Built([](BmpSpec& s) {
         s.width = 50000;
         // The message gives the height without its sign.
         s.height = -50000;
       });
     },
     Kind::TooLarge, "50000 x 50000 pixels"},
    {"WidestRowsInASmallFile",
     [] {
       return Built([](BmpSpec& s) {
         // The largest width and height multiply to about 4.6e18, which still fits in 64 signed
         // bits, but four bytes for each pixel would not.
         s.width = std::numeric_limits<std::int32_t>::max();
         s.height = std::numeric_limits<std::int32_t>::max();
         s.bitCount = 32;
       });
     },
     Kind::TooLarge, "2147483647 x 2147483647 pixels"},
    // Under the pixel limit, but far more rows than the file holds.
    {"SixteenThousandSquaredOneBitInASmallFile",
     [] {
       return Built([](BmpSpec& s) {
         // A row takes 16000 / 8 = 2000 bytes, so the whole picture needs 32,000,000, while the
         // file holds 16 bytes of pixel data.
         s.width = 16000;
         s.height = 16000;
         s.bitCount = 1;
         s.palette = DistinctPalette(2);
       });
     },
     Kind::Truncated, "of 16000 rows missing"},
    {"TwoOfFourRowsMissing",
     [] {
       BmpSpec spec = With([](BmpSpec& s) {
         s.width = 3;
         s.height = 4;
         s.pixels = StoreRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}, 24);
       });
       // Each row is 9 pixel bytes and 3 of padding, and two rows are kept. The shortfall is 12 +
       // 9 = 21 and not 24, because the padding after the last row is not needed.
       return Cut(BuildBmp(spec), 54 + 2 * 12);
     },
     Kind::Truncated, "file is 21 bytes short: 2 of 4 rows missing"},
    {"LastPixelByteMissing", [] { return Cut(Built([](BmpSpec&) {}), 54 + 8 + 5); },
     Kind::Truncated, "file is 1 bytes short: 1 of 2 rows missing"},
    {"NoPixelsAtAll", [] { return Cut(Built([](BmpSpec&) {}), 54); }, Kind::Truncated,
     "2 of 2 rows missing"},
};

INSTANTIATE_TEST_SUITE_P(Sizes, DecodeRefuses, ::testing::ValuesIn(kSizeRefusals), RefusalName);

// Depth, compression and pixel data fit together here, so the masks alone can cause the refusal.
// Capturing them by reference works because Built runs the change before it returns.
std::vector<std::uint8_t> Masked16(std::vector<std::uint32_t> masks) {
  return Built([&](BmpSpec& s) {
    s.bitCount = 16;
    s.compression = 3;
    s.masks = masks;
    s.pixels = StoreRows({{1, 2}, {3, 4}}, 16);
  });
}

// Each set breaks one rule and keeps the others. 0xF0F0 has two runs of bits but shares none with
// its neighbours; 0xFF00 and 0x0FF0 are single runs that share 0x0F00; 0x001F0000 is a single run,
// but at bits 16 to 20.
const Refusal kMaskRefusals[] = {
    {"ZeroMask",
     [] {
       return Masked16({0xF800, 0, 0x001F});
     },
     Kind::Malformed, "the green mask is zero"},
    {"NonContiguousMask",
     [] {
       return Masked16({0xF0F0, 0x0F00, 0x000F});
     },
     Kind::Malformed, "the red mask 0x0000F0F0 is not one run of bits"},
    {"OverlappingMasks",
     [] {
       return Masked16({0xFF00, 0x0FF0, 0x000F});
     },
     Kind::Malformed, "the green mask 0x00000FF0 overlaps the red mask 0x0000FF00"},
    {"MaskBeyondTheSixteenBits",
     [] {
       return Masked16({0x001F0000, 0x07E0, 0x001F});
     },
     Kind::Malformed, "the red mask 0x001F0000 has bits outside the 16 bits of a pixel"},
};

INSTANTIATE_TEST_SUITE_P(Masks, DecodeRefuses, ::testing::ValuesIn(kMaskRefusals), RefusalName);

}  // namespace
}  // namespace bmp_test
