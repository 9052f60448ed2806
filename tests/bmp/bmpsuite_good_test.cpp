#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "bmp/file_bytes.h"
#include "core/bgr_layout.h"
#include "core/hex_listing.h"
#include "decode_expectations.h"
#include "packed_comparison.h"
#include "support/bmp_builder.h"

namespace bmp_test {
namespace {

const std::filesystem::path kSuite = std::filesystem::path(BMPCONV_TESTDATA_DIR) / "bmpsuite";

// A picture of the suite's good folder and the reference pictures, any one of
// which shows its right pixels.
struct GoodPicture {
  std::string name;
  std::vector<std::string> references;
};

std::ostream& operator<<(std::ostream& out, const GoodPicture& picture) {
  return out << picture.name;
}

// The pictures `table` lists, of those present in `folder`.
std::vector<GoodPicture> ReadExpectations(const char* table = "expected.tsv",
                                          const char* folder = "g") {
  std::vector<GoodPicture> pictures;
  std::ifstream lines(kSuite / table);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab = line.find('\t');
    GoodPicture picture{line.substr(0, tab), {}};
    if (!std::filesystem::exists(kSuite / folder / picture.name)) continue;
    std::istringstream references(line.substr(tab + 1));
    for (std::string reference; references >> reference;) picture.references.push_back(reference);
    pictures.push_back(picture);
  }
  return pictures;
}

// A reference PNG seen as the hex listing sees a decoded bitmap.
class ReferenceBitmap {
 public:
  explicit ReferenceBitmap(const std::filesystem::path& path)
      : image_(
            QImage(QString::fromStdString(path.string())).convertToFormat(QImage::Format_BGR888)) {}

  bool Loaded() const { return !image_.isNull(); }
  std::int32_t Width() const { return image_.width(); }
  std::int32_t Height() const { return image_.height(); }
  const std::uint8_t* ScanLine(std::int32_t row) const { return image_.constScanLine(row); }

 private:
  QImage image_;
};

template <class Bitmap>
std::vector<std::string> Listing(const Bitmap& bitmap, const core::BgrLayout& layout) {
  std::vector<std::string> lines;
  core::BuildHexListing("picture", layout.code, layout.name, bitmap,
                        [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

// The first layout whose listing differs, or nothing when all three agree.
template <class Bitmap>
std::string FirstDifference(const bmp::Image& decoded, const Bitmap& reference) {
  for (const core::BgrLayout& layout : core::kBgrLayouts) {
    const std::vector<std::string> expected = Listing(reference, layout);
    const std::vector<std::string> actual = Listing(decoded, layout);
    if (expected.empty()) return std::string(layout.name) + ": the reference gives no listing";
    if (actual.size() != expected.size()) {
      return std::string(layout.name) + ": " + std::to_string(actual.size()) + " lines, expected " +
             std::to_string(expected.size());
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (actual[i] != expected[i]) {
        return std::string(layout.name) + ": line " + std::to_string(i + 1) + " is\n  " +
               actual[i] + "\nexpected\n  " + expected[i];
      }
    }
  }
  return {};
}

class GoodSuitePicture : public ::testing::TestWithParam<GoodPicture> {};

TEST_P(GoodSuitePicture, ListsAsItsReferenceInEveryLayout) {
  const GoodPicture& picture = GetParam();
  const bmp::Image decoded = bmp::Decode(bmp::ReadFileBytes(kSuite / "g" / picture.name));
  std::string differences;
  for (const std::string& reference : picture.references) {
    const ReferenceBitmap bitmap(kSuite / "ref" / reference);
    ASSERT_TRUE(bitmap.Loaded()) << reference;
    const std::string difference = FirstDifference(decoded, bitmap);
    if (difference.empty()) return;
    differences += reference + " differs in " + difference + "\n";
  }
  ADD_FAILURE() << differences;
}

INSTANTIATE_TEST_SUITE_P(Bmpsuite, GoodSuitePicture, ::testing::ValuesIn(ReadExpectations()),
                         [](const ::testing::TestParamInfo<GoodPicture>& param) {
                           return TestNameOf(param.param.name);
                         });

// The questionable pictures are unusual but meaningful. Their references
// may have transparent parts, whose colour means nothing, and some pictures
// hold more precise colours than 8 bits (or a JPEG decoded by another
// program): what must agree is each pixel's packed byte in every layout.
class QuestionableSuitePicture : public ::testing::TestWithParam<GoodPicture> {};

TEST_P(QuestionableSuitePicture, PacksAsItsReferenceInEveryLayout) {
  const GoodPicture& picture = GetParam();
  const bmp::Image decoded = bmp::Decode(bmp::ReadFileBytes(kSuite / "q" / picture.name));
  std::string differences;
  for (const std::string& reference : picture.references) {
    const QImage image = LoadReference((kSuite / "ref" / reference).string());
    ASSERT_FALSE(image.isNull()) << reference;
    const std::string difference = FirstPackedDifference(decoded, image);
    if (difference.empty()) return;
    differences += reference + " differs in " + difference + "\n";
  }
  ADD_FAILURE() << differences;
}

INSTANTIATE_TEST_SUITE_P(Bmpsuite, QuestionableSuitePicture,
                         ::testing::ValuesIn(ReadExpectations("q-expected.tsv", "q")),
                         [](const ::testing::TestParamInfo<GoodPicture>& param) {
                           return TestNameOf(param.param.name);
                         });

// Every questionable picture in the folder has references to be checked by.
TEST(QuestionableSuite, EveryPictureHasAReference) {
  std::set<std::string> listed;
  for (const GoodPicture& picture : ReadExpectations("q-expected.tsv", "q")) {
    EXPECT_FALSE(picture.references.empty()) << picture.name;
    listed.insert(picture.name);
  }
  std::set<std::string> present;
  for (const auto& entry : std::filesystem::directory_iterator(kSuite / "q")) {
    present.insert(entry.path().filename().string());
  }
  EXPECT_FALSE(present.empty());
  EXPECT_EQ(present, listed);
}

// A picture added to the good folder without a reference would go unchecked.
TEST(GoodSuite, EveryPictureHasAReference) {
  std::set<std::string> listed;
  for (const GoodPicture& picture : ReadExpectations()) listed.insert(picture.name);
  std::set<std::string> present;
  for (const auto& entry : std::filesystem::directory_iterator(kSuite / "g")) {
    present.insert(entry.path().filename().string());
  }
  EXPECT_FALSE(present.empty());
  EXPECT_EQ(present, listed);
}

}  // namespace
}  // namespace bmp_test
