// The sizes the formats announce before writing (a file written in place is
// checked for room against them) are the sizes they write.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "bmp/bmp_decoder.h"
#include "bmp/picture_rows.h"
#include "cli/formats.h"
#include "support/bgr_picture.h"
#include "support/scratch_dir.h"

namespace cli_test {
namespace {

namespace fs = std::filesystem;

class OutputSize : public ::testing::Test {
 protected:
  // What `write` writes for `image`, through a file.
  template <class Writer>
  std::uintmax_t Written(const bmp::Image& image, Writer write) const {
    const fs::path path = dir_ / "out";
    bmp::PictureRows picture(image);
    cli::PackedRows rows(picture, 2, cli::Dithering::Off, std::nullopt);
    cli::Output output(path, std::nullopt);
    write(rows, output);
    output.Commit();
    return fs::file_size(path);
  }

  testing_support::ScratchDir dir_;
};

TEST_F(OutputSize, EveryFormatWritesTheSizeItAnnounces) {
  const cli::CSourceNotes notes{"/p/\xE9t\xE9 */.bmp", "logo", 2, cli::Dithering::FloydSteinberg,
                                core::Bgr24{1, 2, 3}};
  for (const auto& [width, height] : {std::pair(1, 1), std::pair(3, 2), std::pair(17, 5)}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    const bmp::Image image = bmp::Decode(testing_support::Encode24BitBmp(
        testing_support::PatternPicture(width, height), testing_support::RowOrder::BottomUp));
    EXPECT_EQ(Written(image,
                      [&](cli::PackedRows& rows, cli::Output& output) {
                        cli::WriteListing(rows, notes.pictureName, notes.code, output);
                      }),
              cli::ListingSize(notes.pictureName, notes.code, width, height));
    EXPECT_EQ(Written(image, [&](cli::PackedRows& rows,
                                 cli::Output& output) { cli::WriteCSource(rows, notes, output); }),
              cli::CSourceSize(notes, width, height));
    EXPECT_EQ(Written(image, cli::WriteRaw), cli::RawSize(width, height));
  }
}

}  // namespace
}  // namespace cli_test
