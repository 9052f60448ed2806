#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "bmp/file_bytes.h"
#include "decode_expectations.h"
#include "support/bmp_builder.h"

namespace bmp_test {
namespace {

using Kind = bmp::DecodeError::Kind;

const std::filesystem::path kSuite = std::filesystem::path(BMPCONV_TESTDATA_DIR) / "bmpsuite";

// What a picture of the suite's bad folder must give: either a refusal of
// `kind` whose message holds `reason`, or, where the damage is in a field the
// decoder does not need, the pixels of the good picture `sameAs`.
struct BadPicture {
  const char* name;
  std::optional<Kind> kind;
  const char* reason = "";
  const char* sameAs = "";
};

std::ostream& operator<<(std::ostream& out, const BadPicture& picture) {
  return out << picture.name;
}

const BadPicture kBadPictures[] = {
    {"badbitcount.bmp", Kind::Malformed, "30000 bits per pixel"},
    {"badbitssize.bmp", std::nullopt, "", "pal1.bmp"},  // image size field ignored
    {"baddens1.bmp", std::nullopt, "", "pal1.bmp"},     // resolution fields ignored
    {"baddens2.bmp", std::nullopt, "", "pal1.bmp"},
    {"badfilesize.bmp", std::nullopt, "", "pal1.bmp"},  // file size field ignored
    {"badheadersize.bmp", Kind::Malformed, "header size 66"},
    // The colour count is absurd, but the pixel offset bounds the palette.
    {"badpalettesize.bmp", std::nullopt, "", "pal8.bmp"},
    {"badplanes.bmp", Kind::Malformed, "30000 planes"},
    // Runs past the right edge are clipped; a delta then leaves the picture.
    {"badrle.bmp", Kind::Malformed, "delta of 7 right and 2 up moves past the picture"},
    {"badrle4.bmp", Kind::Malformed, "delta of 7 right and 2 up moves past the picture"},
    {"badrle4bis.bmp", Kind::Malformed, "delta of 145 right and 0 up moves past the picture"},
    {"badrle4ter.bmp", Kind::Malformed, "delta of 145 right and 1 up moves past the picture"},
    {"badrlebis.bmp", Kind::Malformed, "delta of 145 right and 0 up moves past the picture"},
    {"badrleter.bmp", Kind::Malformed, "delta of 145 right and 1 up moves past the picture"},
    {"badwidth.bmp", Kind::Malformed, "width -127 is negative"},
    {"pal8badindex.bmp", std::nullopt},  // checked on its own below
    {"reallybig.bmp", Kind::TooLarge, "3000000 x 2000000 pixels"},
    {"rgb16-880.bmp", Kind::Malformed, "blue mask is zero"},
    {"rletopdown.bmp", Kind::Malformed, "RLE-compressed but stored top-down"},
    {"shortfile.bmp", Kind::Truncated, "813 bytes short: 51 of 64 rows missing"},
};

bmp::Image DecodeSuiteFile(const char* folder, const std::string& name) {
  return bmp::Decode(bmp::ReadFileBytes(kSuite / folder / name));
}

class BadSuitePicture : public ::testing::TestWithParam<BadPicture> {};

TEST_P(BadSuitePicture, IsRefusedWithAReasonOrDecodedSensibly) {
  const BadPicture& picture = GetParam();
  if (picture.kind) {
    EXPECT_TRUE(
        RefusedAs(bmp::ReadFileBytes(kSuite / "b" / picture.name), *picture.kind, picture.reason));
    return;
  }
  const bmp::Image image = DecodeSuiteFile("b", picture.name);
  if (*picture.sameAs != '\0') {
    EXPECT_TRUE(SamePixels(image, PixelsOf(DecodeSuiteFile("g", picture.sameAs))));
  }
}

INSTANTIATE_TEST_SUITE_P(Bmpsuite, BadSuitePicture, ::testing::ValuesIn(kBadPictures),
                         [](const ::testing::TestParamInfo<BadPicture>& param) {
                           return TestNameOf(param.param.name);
                         });

TEST(BadSuite, EveryPictureHasAnExpectedOutcome) {
  std::set<std::string> listed;
  for (const BadPicture& picture : kBadPictures) listed.insert(picture.name);
  std::set<std::string> present;
  for (const auto& entry : std::filesystem::directory_iterator(kSuite / "b")) {
    present.insert(entry.path().filename().string());
  }
  EXPECT_EQ(present, listed);
}

// Its palette has 101 colours while pixels use indices up to 255: those
// pixels are black, the others show their palette colour.
TEST(BadSuite, IndicesPastThePaletteAreBlack) {
  const std::vector<std::uint8_t> file = bmp::ReadFileBytes(kSuite / "b" / "pal8badindex.bmp");
  ASSERT_EQ(file.size(), 458u + 128u * 64u);  // 101 palette entries, 128-byte rows
  const bmp::Image image = bmp::Decode(file);
  ASSERT_EQ(image.Width(), 127);
  ASSERT_EQ(image.Height(), 64);
  int pastThePalette = 0;
  for (std::int32_t y = 0; y < 64; ++y) {
    for (std::int32_t x = 0; x < 127; ++x) {
      const std::uint8_t index =
          file[458 + static_cast<std::size_t>(63 - y) * 128 + static_cast<std::size_t>(x)];
      Bgr expected{};
      if (index < 101) {
        const std::size_t entry = 54 + std::size_t{index} * 4;
        expected = {file[entry], file[entry + 1], file[entry + 2]};
      } else {
        ++pastThePalette;
      }
      const std::uint8_t* pixel = image.ScanLine(y) + 3 * x;
      ASSERT_EQ((Bgr{pixel[0], pixel[1], pixel[2]}), expected)
          << "pixel (" << x << ", " << y << ")";
    }
  }
  EXPECT_GT(pastThePalette, 0);
}

}  // namespace
}  // namespace bmp_test
