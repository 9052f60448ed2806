#include "cli/picture_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/scratch_dir.h"

namespace cli_test {
namespace {

namespace fs = std::filesystem;

const fs::path kPictures = fs::path(BMPCONV_TESTDATA_DIR) / "png_jpeg";

// Every channel of every pixel as Pillow decodes it: PNG exactly, JPEG as
// libjpeg-turbo's own decoder gives it at its defaults.
TEST(ReadPicture, PngAndJpegPixelsAreWhatPillowDecodes) {
  for (const char* name : {"rgb8.png", "rgb16.png", "grey8.png", "palette.png", "interlaced.png",
                           "baseline.jpg", "progressive.jpg"}) {
    SCOPED_TRACE(name);
    const std::string reference =
        testing_support::ReadAll(kPictures / (std::string(name) + ".rgb"));
    std::vector<bmp::PictureRows> frames =
        cli::ReadPicture((kPictures / name).string(), bmp::Alpha::Drop);
    ASSERT_EQ(frames.size(), 1u);
    bmp::PictureRows& image = frames.front();
    ASSERT_EQ(
        static_cast<std::size_t>(image.Width()) * static_cast<std::size_t>(image.Height()) * 3,
        reference.size());
    int differing = 0;
    for (std::int32_t y = 0; y < image.Height(); ++y) {
      const std::uint8_t* row = image.Next().colours;
      for (std::int32_t x = 0; x < image.Width(); ++x) {
        const std::size_t at =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width()) +
             static_cast<std::size_t>(x)) *
            3;
        const bool same = row[3 * x] == static_cast<std::uint8_t>(reference[at + 2]) &&
                          row[3 * x + 1] == static_cast<std::uint8_t>(reference[at + 1]) &&
                          row[3 * x + 2] == static_cast<std::uint8_t>(reference[at]);
        if (!same && ++differing <= 3) {
          ADD_FAILURE() << "pixel " << x << ", " << y << ": blue " << int{row[3 * x]} << " green "
                        << int{row[3 * x + 1]} << " red " << int{row[3 * x + 2]} << ", Pillow: red "
                        << int{static_cast<std::uint8_t>(reference[at])} << " green "
                        << int{static_cast<std::uint8_t>(reference[at + 1])} << " blue "
                        << int{static_cast<std::uint8_t>(reference[at + 2])};
        }
      }
    }
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
}  // namespace cli_test
