// The sizes the formats announce before writing (a file written in place is
// checked for room against them) are the sizes they write.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "bmp/bmp_decoder.h"
#include "bmp/picture_rows.h"
#include "cli/output_formats.h"
#include "support/bgr_picture.h"
#include "support/scratch_dir.h"

namespace cli_test {
namespace {

namespace fs = std::filesystem;

class OutputSize : public ::testing::Test {
 protected:
  // What `format` writes for `image`, through a file.
  std::uintmax_t Written(const bmp::Image& image, const cli::OutputFormat& format,
                         const cli::OutputNotes& notes) const {
    const fs::path path = dir_ / "out";
    bmp::PictureRows picture(image);
    cli::PackedRows rows(picture, notes.pixels, notes.dithering, std::nullopt);
    cli::Output output(path, std::nullopt);
    format.write(rows, notes, output);
    output.Commit();
    return fs::file_size(path);
  }

  testing_support::ScratchDir dir_;
};

TEST_F(OutputSize, EveryFormatWritesTheSizeItAnnouncesForEveryPixelEncoding) {
  // Each way of storing a C array changes its declaration and its end.
  const cli::CStorage storages[] = {{}, {true, true, "", 8}, {false, false, ".extflash", 4}};
  for (const core::PixelFormat& pixels : core::kPixelFormats) {
    for (const core::ByteOrder order : {core::ByteOrder::Big, core::ByteOrder::Little}) {
      for (const cli::CStorage& storage : storages) {
        const cli::OutputNotes notes{"/p/\xE9t\xE9 */.bmp",
                                     "p/\xE9t\xE9 */.bmp",
                                     "logo",
                                     {&pixels, order},
                                     cli::Dithering::FloydSteinberg,
                                     core::Bgr24{1, 2, 3},
                                     "crop 1,2,3,4; rotate 90",
                                     storage};
        for (const auto& [width, height] : {std::pair(1, 1), std::pair(3, 2), std::pair(17, 5)}) {
          const bmp::Image image = bmp::Decode(testing_support::Encode24BitBmp(
              testing_support::PatternPicture(width, height), testing_support::RowOrder::BottomUp));
          const core::PackedShape shape = core::PackedShape::Of(notes.pixels, width, height);
          for (const cli::OutputFormat& format : cli::kOutputFormats) {
            SCOPED_TRACE(core::EncodingName(notes.pixels) + " " + std::to_string(width) + " x " +
                         std::to_string(height) + " " + std::string(format.name) +
                         (storage.isStatic ? " static" : "") + " " + storage.section);
            EXPECT_EQ(Written(image, format, notes), format.size(notes, shape));
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace cli_test
