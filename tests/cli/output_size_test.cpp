// The sizes the formats announce before writing (a file written in place is
// checked for room against them) are the sizes they write.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "bmp/picture_rows.h"
#include "cli/indexed_picture.h"
#include "cli/output_formats.h"
#include "support/bgr_picture.h"
#include "support/scratch_dir.h"

namespace cli_test {
namespace {

namespace fs = std::filesystem;

class OutputSize : public ::testing::Test {
 protected:
  // What `format` writes for notes.frames frames of `image`, through a file.
  // An indexed format's palette is made from the picture first, as bmp2hex
  // makes it.
  std::uintmax_t Written(const bmp::Image& image, const cli::OutputFormat& format,
                         cli::OutputNotes notes) const {
    const fs::path path = dir_ / "out";
    std::optional<cli::IndexedPicture> indexed;
    if (core::IsIndexed(*notes.pixels.format)) {
      bmp::PictureRows whole(image);
      indexed = cli::IndexPicture(whole, notes.pixels.format->bitsPerPixel, std::nullopt);
      notes.palette = indexed->palette;
    }
    std::vector<bmp::PictureRows> frames;
    for (std::size_t i = 0; i < notes.frames; ++i) frames.emplace_back(image);
    cli::PackedRows rows(
        frames,
        {notes.pixels, notes.dithering, std::nullopt, notes.layout, cli::kDefaultThreshold, false},
        indexed ? &*indexed : nullptr);
    const core::PackedShape shape =
        core::PackedShape::Of(notes.pixels, image.Width(), image.Height(), notes.layout);
    cli::Output output(path, std::nullopt);
    format.write(rows, notes, output);
    output.Commit();
    EXPECT_EQ(fs::file_size(path), format.size(notes, shape));
    return fs::file_size(path);
  }

  testing_support::ScratchDir dir_;
};

// The layouts a format is written in: plain rows, and for pixels below a
// byte rows in the other bit order padded to 4 bytes, and for 1-bit pixels
// pages padded to 3 bytes.
std::vector<core::RowLayout> LayoutsOf(const core::PixelFormat& format) {
  std::vector<core::RowLayout> layouts{{}};
  if (core::IsBelowAByte(format))
    layouts.push_back({core::BitOrder::LsbFirst, core::Scan::Rows, 4});
  if (format.bitsPerPixel == 1) layouts.push_back({core::BitOrder::MsbFirst, core::Scan::Pages, 3});
  layouts.push_back({core::BitOrder::MsbFirst, core::Scan::Rows, 5});
  return layouts;
}

TEST_F(OutputSize, EveryFormatWritesTheSizeItAnnouncesForEveryPixelEncoding) {
  // Each way of storing a C array changes its declaration and its end.
  const cli::CStorage storages[] = {{}, {true, true, "", 8}, {false, false, ".extflash", 4}};
  for (const core::PixelFormat& pixels : core::kPixelFormats) {
    for (const core::ByteOrder order : {core::ByteOrder::Big, core::ByteOrder::Little}) {
      for (const core::RowLayout& layout : LayoutsOf(pixels)) {
        for (const cli::CStorage& storage : storages) {
          cli::OutputNotes notes{
              "/p/\xE9t\xE9 */.bmp",
              "p/\xE9t\xE9 */.bmp",
              "logo",
              {&pixels, order},
              core::IsIndexed(pixels) ? cli::Dithering::Off : cli::Dithering::FloydSteinberg,
              core::Bgr24{1, 2, 3},
              layout,
              {},
              core::EncodingOf(core::FormatNamed("rgb565")),
              cli::kDefaultThreshold,
              false,
              "crop 1,2,3,4; rotate 90",
              storage};
          // Still pictures, and animations of two frames and of eleven
          // (whose frame numbers differ in length); an indexed format takes
          // one.
          for (const auto& [width, height, frames] :
               {std::tuple(1, 1, 1), std::tuple(3, 2, 1), std::tuple(17, 5, 1),
                std::tuple(9, 17, 1), std::tuple(3, 2, 2), std::tuple(1, 1, 11)}) {
            if (frames > 1 && core::IsIndexed(pixels)) continue;
            notes.frames = static_cast<std::size_t>(frames);
            const bmp::Image image = bmp::Decode(
                testing_support::Encode24BitBmp(testing_support::PatternPicture(width, height),
                                                testing_support::RowOrder::BottomUp));
            for (const cli::OutputFormat& format : cli::kOutputFormats) {
              // Only mono goes into the formats of black and white pictures,
              // which hold one picture.
              if (format.blackBits && (&pixels != &core::FormatNamed("mono") || frames > 1)) {
                continue;
              }
              // The storage of a C array changes no other format.
              if (!format.placesArray && &storage != &storages[0]) continue;
              SCOPED_TRACE(core::EncodingName(notes.pixels) + " " + std::to_string(width) + " x " +
                           std::to_string(height) + " x " + std::to_string(frames) + " " +
                           std::string(format.name) + " row align " +
                           std::to_string(layout.rowAlign) + (storage.isStatic ? " static" : "") +
                           " " + storage.section);
              Written(image, format, notes);
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace cli_test
