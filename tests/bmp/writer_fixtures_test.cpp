// Pictures that real programs wrote (tests/data/writers, made by its
// make_fixtures.sh), each against the pixels two other decoders agree on.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "bmp/file_bytes.h"
#include "bmp/picture_input.h"
#include "bmp/png_jpeg.h"
#include "decode_expectations.h"
#include "packed_comparison.h"

namespace bmp_test {
namespace {

const std::filesystem::path kWriters = std::filesystem::path(BMPCONV_TESTDATA_DIR) / "writers";

struct WrittenPicture {
  std::string name;
  std::string reference;
  bool alphaAgreed = false;  // the reference's alpha is one two decoders agree on
};

std::ostream& operator<<(std::ostream& out, const WrittenPicture& picture) {
  return out << picture.name;
}

std::vector<WrittenPicture> ReadTable() {
  std::vector<WrittenPicture> pictures;
  std::ifstream lines(kWriters / "expected.tsv");
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    WrittenPicture picture;
    std::string decoders;
    std::string closeness;
    std::string agreedOn;
    std::getline(fields, picture.name, '\t');
    std::getline(fields, picture.reference, '\t');
    std::getline(fields, decoders, '\t');
    std::getline(fields, closeness, '\t');
    std::getline(fields, agreedOn, '\t');
    picture.alphaAgreed = agreedOn == "alpha";
    pictures.push_back(picture);
  }
  return pictures;
}

// BMP files go through the reading path the programs use; PNG and JPEG
// files straight to their decoders.
bmp::Image DecodeFixture(const std::string& name, bmp::Alpha alpha) {
  const std::filesystem::path path = kWriters / "fixtures" / name;
  const std::string extension = path.extension().string();
  if (extension == ".png") return bmp::DecodePng(bmp::ReadFileBytes(path), {}, alpha);
  if (extension == ".jpg") return bmp::DecodeJpeg(bmp::ReadFileBytes(path));
  return bmp::DecodeBmpFile(path, {}, alpha);
}

// The first pixel whose opacity differs from the reference's, or nothing.
std::string FirstAlphaDifference(const bmp::Image& decoded, const QImage& reference) {
  for (std::int32_t y = 0; y < decoded.Height(); ++y) {
    for (std::int32_t x = 0; x < decoded.Width(); ++x) {
      const int got = decoded.AlphaLine(y)[x];
      if (got != qAlpha(reference.pixel(x, y))) {
        return "alpha at pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
               std::to_string(got) + ", expected " + std::to_string(qAlpha(reference.pixel(x, y)));
      }
    }
  }
  return {};
}

class WrittenBy : public ::testing::TestWithParam<WrittenPicture> {};

TEST_P(WrittenBy, PacksAsTheOtherDecodersInEveryLayout) {
  const WrittenPicture& picture = GetParam();
  const QImage reference = LoadReference((kWriters / "ref" / picture.reference).string());
  ASSERT_FALSE(reference.isNull()) << picture.reference;
  const bmp::Image decoded = DecodeFixture(picture.name, bmp::Alpha::Keep);
  EXPECT_EQ(FirstPackedDifference(decoded, reference), "");
  if (decoded.HasAlpha() && picture.alphaAgreed) {
    EXPECT_EQ(FirstAlphaDifference(decoded, reference), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Writers, WrittenBy, ::testing::ValuesIn(ReadTable()),
                         [](const ::testing::TestParamInfo<WrittenPicture>& param) {
                           return TestNameOf(param.param.name);
                         });

TEST(WrittenPictures, EveryFixtureHasAReference) {
  std::set<std::string> listed;
  for (const WrittenPicture& picture : ReadTable()) listed.insert(picture.name);
  std::set<std::string> present;
  for (const auto& entry : std::filesystem::directory_iterator(kWriters / "fixtures")) {
    present.insert(entry.path().filename().string());
  }
  EXPECT_FALSE(present.empty());
  EXPECT_EQ(present, listed);
}

// Opacity is kept only when asked for, and then for every kind that
// carries it: alpha masks of 16 and 32 bits, PNG alpha and transparent
// palette entries.
TEST(WrittenPictures, KeepAlphaOnlyWhenAsked) {
  for (const char* name :
       {"im-argb4444.bmp", "im-argb1555.bmp", "im-rgba32-v5.bmp", "gimp-rgba5551.bmp",
        "gimp-rgba8888.bmp", "gm-rgba32.bmp", "im-rgba16.png", "im-pal8-trns.png"}) {
    EXPECT_TRUE(DecodeFixture(name, bmp::Alpha::Keep).HasAlpha()) << name;
    EXPECT_FALSE(DecodeFixture(name, bmp::Alpha::Drop).HasAlpha()) << name;
  }
  for (const char* name : {"im-rgb565.bmp", "gimp-rgbx8888.bmp", "im-rgb24.png"}) {
    EXPECT_FALSE(DecodeFixture(name, bmp::Alpha::Keep).HasAlpha()) << name;
  }
}

}  // namespace
}  // namespace bmp_test
