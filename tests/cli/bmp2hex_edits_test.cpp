// bmp2hex's edits as a user meets them: made before packing, to the bytes
// and the preview alike, for a BMP file read row by row and for a PNG file;
// named in the C comment; refused with the reason where they do not fit.
#include <QImage>
#include <string>
#include <vector>

#include "bmp2hex_runner.h"

namespace cli_test {
namespace {

using testing_support::ReadAll;

const fs::path kEdits = fs::path(BMPCONV_TESTDATA_DIR) / "edits";

class Bmp2hexEdits : public Bmp2hexTest {
 protected:
  // The rose's pixels (red, green, blue, as Pillow decoded rose.png) in an
  // uncompressed BMP file, which bmp2hex reads row by row.
  fs::path RoseBmp() const {
    const std::string rgb = ReadAll(kEdits / "rose.rgb");
    testing_support::BgrPicture picture{70, 46, {}};
    for (std::size_t at = 0; at + 2 < rgb.size(); at += 3) {
      picture.pixels.push_back({static_cast<std::uint8_t>(rgb[at + 2]),
                                static_cast<std::uint8_t>(rgb[at + 1]),
                                static_cast<std::uint8_t>(rgb[at])});
    }
    return Picture("rose.bmp", picture, testing_support::RowOrder::BottomUp);
  }
};

// Against Pillow's crops, transposes and mirrors, byte for byte.
TEST_F(Bmp2hexEdits, MovedPixelsAreExactlyPillows) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--crop", "10,5,40,30"}, "rose-crop-10,5,40,30.rgb"},
      {{"--rotate", "90"}, "rose-rotate-90.rgb"},
      {{"--rotate", "180"}, "rose-rotate-180.rgb"},
      {{"--rotate", "270"}, "rose-rotate-270.rgb"},
      {{"--flip", "h"}, "rose-flip-h.rgb"},
      {{"--flip", "v"}, "rose-flip-v.rgb"},
      // Given in another order, made in theirs.
      {{"--flip", "h", "--rotate", "90", "--crop", "10,5,40,30"},
       "rose-crop-10,5,40,30-rotate-90-flip-h.rgb"},
  };
  const fs::path bmp = RoseBmp();
  for (const auto& [edits, reference] : cases) {
    for (const fs::path& input : {bmp, kEdits / "rose.png"}) {
      SCOPED_TRACE(reference + " from " + input.filename().string());
      std::vector<std::string> arguments{"-f", "raw", "-l", "rgb888"};
      arguments.insert(arguments.end(), edits.begin(), edits.end());
      arguments.push_back(input.string());
      const RunResult run = Bmp2hex(arguments);
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_TRUE(run.out == ReadAll(kEdits / reference)) << "the pixels differ";
    }
  }
}

TEST_F(Bmp2hexEdits, TheCCommentNamesTheEditsAndThePreviewShowsThem) {
  const fs::path header = dir_ / "rose.h";
  const RunResult run = Bmp2hex({"-f", "c", "-o", header.string(), "--preview", "--name", "rose",
                                 "--crop", "10,5,40,30", "--rotate", "90", "--resize", "24x16",
                                 "--fit", "cover", RoseBmp().string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string source = ReadAll(header);
  EXPECT_NE(source.find("/* rose: 24 x 16 pixels in BGR_332"), std::string::npos) << source;
  EXPECT_NE(source.find(", edits: crop 10,5,40,30; rotate 90; resize 24x16 cover. Made by "
                        "bmp2hex. */"),
            std::string::npos)
      << source;
  EXPECT_NE(source.find("#define ROSE_WIDTH 24\n#define ROSE_HEIGHT 16\n"), std::string::npos);
  const QImage preview(QString::fromStdString((dir_ / "rose.preview.png").string()));
  EXPECT_EQ(preview.width(), 24);
  EXPECT_EQ(preview.height(), 16);

  // Without edits the comment says nothing of them.
  const RunResult plain = Bmp2hex({"-f", "c", "--name", "rose", RoseBmp().string()});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.out.find("edits"), std::string::npos);
}

// Opacity comes through a resize: the disc's transparent outside stays
// transparent, its middle opaque and rose-coloured, not green.
TEST_F(Bmp2hexEdits, AResizeKeepsOpacity) {
  const RunResult run = Bmp2hex({"-f", "raw", "-l", "rgba8888", "--resize", "35x23", "--fit",
                                 "stretch", (kEdits / "rose-alpha.png").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.out.size(), 35u * 23 * 4);
  const auto pixel = [&run](std::size_t x, std::size_t y) {
    return run.out.substr((y * 35 + x) * 4, 4);
  };
  EXPECT_EQ(static_cast<std::uint8_t>(pixel(0, 0)[3]), 0);
  const std::string middle = pixel(17, 11);
  EXPECT_EQ(static_cast<std::uint8_t>(middle[3]), 255);
  EXPECT_GT(static_cast<std::uint8_t>(middle[0]), static_cast<std::uint8_t>(middle[1]));

  // Padding is opaque, in the background's colour.
  const RunResult padded =
      Bmp2hex({"-f", "raw", "-l", "rgba8888", "--resize", "35x35", "--background", "0000FF",
               (kEdits / "rose-alpha.png").string()});
  ASSERT_EQ(padded.status, 0) << padded.err;
  EXPECT_EQ(padded.out.substr(0, 4), std::string("\x00\x00\xFF\xFF", 4));
}

TEST_F(Bmp2hexEdits, AnEditThatDoesNotFitThePictureIsRefused) {
  const fs::path bmp = RoseBmp();
  RunResult run = Bmp2hex({"--crop", "40,0,31,46", bmp.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "bmp2hex: " + bmp.string() +
                         ": crop 40,0,31,46 reaches past the picture, which is 70 x 46 pixels\n");
  EXPECT_EQ(run.out, "");

  const fs::path empty = dir_ / "empty.bmp";
  WriteBytes(empty, {});
  run = Bmp2hex({"-f", "raw", "--resize", "8x8", empty.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "bmp2hex: " + empty.string() +
                         ": the picture is empty (0 x 0): there is nothing to resize\n");

  run = Bmp2hex({"--resize", "0x8", bmp.string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--resize takes WxH"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace cli_test
