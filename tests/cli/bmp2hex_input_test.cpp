// What bmp2hex reads: PNG and JPEG files against Pillow's decoding, standard
// input and pipes, transparency over a background, and the inputs it
// refuses, through the built program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bmp2hex_runner.h"
#include "core/pack_pixel.h"
#include "support/bgr_picture.h"

namespace cli_test {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::WriteAll;

const fs::path kPictures = fs::path(BMPCONV_TESTDATA_DIR) / "png_jpeg";

// Packs red, green, blue bytes (Pillow's order) with layout `code`.
std::string PackRgb(const std::string& rgb, int code) {
  std::string bytes;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    bytes += static_cast<char>(
        core::PackPixel(static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(rgb[i + 2]),
                        static_cast<std::uint8_t>(rgb[i + 1]), static_cast<std::uint8_t>(rgb[i])));
  }
  return bytes;
}

// The shell quoting of `text` for sh -c.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

const char* const kFixtures[] = {"rgb8.png",       "rgb16.png",    "grey8.png",      "palette.png",
                                 "interlaced.png", "baseline.jpg", "progressive.jpg"};

TEST_F(Bmp2hexTest, PngAndJpegGiveWhatPillowDecodesWhateverTheirName) {
  for (const char* name : kFixtures) {
    SCOPED_TRACE(name);
    const std::string reference = ReadAll(kPictures / (std::string(name) + ".rgb"));
    ASSERT_FALSE(reference.empty());
    for (int code = 1; code <= 3; ++code) {
      const RunResult run =
          Bmp2hex({"-f", "raw", "-l", std::to_string(code), (kPictures / name).string()});
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.out, PackRgb(reference, code)) << "layout " << code;
    }
  }
  // Told apart by content: a PNG named .bmp and a JPEG with no extension.
  fs::copy_file(kPictures / "rgb8.png", dir_ / "looks like.bmp");
  fs::copy_file(kPictures / "baseline.jpg", dir_ / "photo");
  EXPECT_EQ(Bmp2hex({"-f", "raw", (dir_ / "looks like.bmp").string()}).out,
            PackRgb(ReadAll(kPictures / "rgb8.png.rgb"), 3));
  EXPECT_EQ(Bmp2hex({"-f", "raw", (dir_ / "photo").string()}).out,
            PackRgb(ReadAll(kPictures / "baseline.jpg.rgb"), 3));
}

// Netpbm files by name and through a pipe, against netpbm's own reading
// of each as a PNG.
TEST_F(Bmp2hexTest, NetpbmFilesGiveWhatNetpbmReads) {
  const fs::path netpbm = fs::path(BMPCONV_TESTDATA_DIR) / "netpbm";
  for (const char* name : {"rgb.ppm", "plain.pgm", "bits.pbm", "rgba.pam"}) {
    SCOPED_TRACE(name);
    const fs::path file = netpbm / name;
    const std::string expected =
        Bmp2hex({"-f", "raw", "-l", "rgb565", (netpbm / (std::string(name) + ".png")).string()})
            .out;
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(Bmp2hex({"-f", "raw", "-l", "rgb565", file.string()}).out, expected);
    EXPECT_EQ(Run("bash", {"-c", "cat " + Quoted(file.string()) + " | " + Quoted(BMP2HEX_PATH) +
                                     " -f raw -l rgb565 -"})
                  .out,
              expected);
  }
}

TEST_F(Bmp2hexTest, StandardInputPipesAndProcessSubstitution) {
  const testing_support::BgrPicture picture = testing_support::PatternPicture(5, 3);
  const fs::path bmp = Picture("p.bmp", picture, testing_support::RowOrder::BottomUp);
  const std::string expected = PackRgb(
      [&] {
        std::string rgb;
        for (const testing_support::Bgr& p : picture.pixels) {
          rgb += {static_cast<char>(p.red), static_cast<char>(p.green), static_cast<char>(p.blue)};
        }
        return rgb;
      }(),
      3);
  const std::string bmp2hex = Quoted(BMP2HEX_PATH);
  const std::string png = (kPictures / "rgb8.png").string();
  const std::string pngExpected = PackRgb(ReadAll(kPictures / "rgb8.png.rgb"), 3);
  const std::pair<std::string, std::string> commands[] = {
      {"cat " + Quoted(bmp.string()) + " | " + bmp2hex + " -f raw -", expected},
      {"cat " + Quoted(bmp.string()) + " | " + bmp2hex + " -f raw /dev/stdin", expected},
      {bmp2hex + " -f raw <(cat " + Quoted(bmp.string()) + ")", expected},
      {"cat " + Quoted(png) + " | " + bmp2hex + " -f raw -", pngExpected},
      {"cat " + Quoted((kPictures / "progressive.jpg").string()) + " | " + bmp2hex + " -f raw -",
       PackRgb(ReadAll(kPictures / "progressive.jpg.rgb"), 3)},
      // A stream that goes on for ever after the picture: it is decoded as
      // it comes, and what follows the picture is never read.
      {"cat " + Quoted(png) + " /dev/zero | " + bmp2hex + " -f raw -", pngExpected},
      {"cat " + Quoted((kPictures / "baseline.jpg").string()) + " /dev/zero | " + bmp2hex +
           " -f raw -",
       PackRgb(ReadAll(kPictures / "baseline.jpg.rgb"), 3)},
  };
  for (const auto& [command, output] : commands) {
    SCOPED_TRACE(command);
    const RunResult run = Run("bash", {"-c", command});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, output);
  }
  // A file given as standard input; the listing names it "-".
  RunResult run = Bmp2hex({"-"}, bmp);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind("BMP File Name = -\r\nBMP File Size = 5 x 3\r\n", 0), 0u) << run.out;
  run = Bmp2hex({"--name", "logo", "-f", "c", "-"}, bmp);
  EXPECT_NE(run.out.find("/* logo: 5 x 3 pixels"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("const uint8_t picture[PICTURE_HEIGHT * PICTURE_WIDTH]"),
            std::string::npos)
      << run.out;
}

// A shell that has read part of a file before bmp2hex starts leaves
// standard input at that offset: the picture there is converted, whether
// standard input is the file itself or a pipe, and whatever its kind.
TEST_F(Bmp2hexTest, StandardInputIsReadFromWhereItStands) {
  const fs::path first = Picture("first.bmp", testing_support::PatternPicture(4, 2),
                                 testing_support::RowOrder::BottomUp);
  const fs::path second = Picture("second.bmp", testing_support::PatternPicture(3, 5),
                                  testing_support::RowOrder::TopDown);
  const fs::path png = kPictures / "rgb8.png";
  const std::string bmp2hex = Quoted(BMP2HEX_PATH);
  for (const fs::path& picture : {second, png}) {
    SCOPED_TRACE(picture.string());
    const std::string expected = Bmp2hex({"-f", "raw", picture.string()}).out;
    ASSERT_FALSE(expected.empty());
    const fs::path two = dir_ / "two.bin";
    WriteAll(two, ReadAll(first) + ReadAll(picture));
    const std::string skip = std::to_string(fs::file_size(first));
    // On a file dd reads exactly one block; from a pipe it reads a byte at a
    // time so as not to take more than it skips.
    const std::string commands[] = {
        "{ dd bs=" + skip + " count=1 of=/dev/null status=none; " + bmp2hex + " -f raw -; } < " +
            Quoted(two.string()),
        "cat " + Quoted(two.string()) + " | { dd bs=1 count=" + skip +
            " of=/dev/null status=none; " + bmp2hex + " -f raw -; }",
    };
    for (const std::string& command : commands) {
      SCOPED_TRACE(command);
      const RunResult run = Run("bash", {"-c", command});
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.out, expected);
    }
  }
}

TEST_F(Bmp2hexTest, BackgroundTakesThePlaceOfTransparency) {
  const std::string png = (kPictures / "rgba.png").string();
  // Pixels: red opaque; (40, 200, 120) at alpha 128; blue at alpha 0.
  // Over 0080FF each channel is (colour * alpha + under * (255 - alpha)) / 255.
  const auto pack = [](int red, int green, int blue) {
    return static_cast<char>(core::PackPixel(3, static_cast<std::uint8_t>(blue),
                                             static_cast<std::uint8_t>(green),
                                             static_cast<std::uint8_t>(red)));
  };
  const auto over = [](int colour, int alpha, int under) {
    return (colour * alpha + under * (255 - alpha) + 127) / 255;
  };
  const std::string composited{
      pack(255, 0, 0), pack(over(40, 128, 0x00), over(200, 128, 0x80), over(120, 128, 0xFF)),
      pack(0x00, 0x80, 0xFF)};
  RunResult run = Bmp2hex({"-f", "raw", "--background", "0080FF", png});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, composited);
  // Without it the colours stand as stored, their opacity dropped.
  run = Bmp2hex({"-f", "raw", png});
  EXPECT_EQ(run.out, (std::string{pack(255, 0, 0), pack(40, 200, 120), pack(0, 0, 255)}));
}

TEST_F(Bmp2hexTest, InputsThatAreNotPictureFilesFailWithAReasonAndNoOutput) {
  const std::string rgb8 = ReadAll(kPictures / "rgb8.png");
  WriteAll(dir_ / "cut.png", rgb8.substr(0, rgb8.size() / 2));
  const std::string jpeg = ReadAll(kPictures / "baseline.jpg");
  WriteAll(dir_ / "cut.jpg", jpeg.substr(0, jpeg.size() / 2));
  fs::create_directory(dir_ / "folder");
  WriteAll(dir_ / "scan.tif", std::string("II*\0\x08\0\0\0", 8));

  const fs::path out = dir_ / "out.h";
  const std::pair<std::string, std::string> cases[] = {
      {(dir_ / "scan.tif").string(),
       "this is a TIFF file; bmp2hex reads BMP, PNG, JPEG, GIF, Netpbm and WebP"},
      {(dir_ / "cut.png").string(), ""},
      {(dir_ / "cut.jpg").string(), ""},
      {"/dev/zero", "it is a character device, not a picture file"},
      {(dir_ / "folder").string(), "it is a folder"},
  };
  for (const auto& [input, reason] : cases) {
    SCOPED_TRACE(input);
    const RunResult run = Bmp2hex({"-f", "c", "-o", out.string(), "--preview", input});
    EXPECT_EQ(run.status, 1);
    const std::string prefix = "bmp2hex: " + input + ": ";
    ASSERT_EQ(run.err.rfind(prefix, 0), 0u) << run.err;
    EXPECT_GT(run.err.size(), prefix.size() + 5) << run.err;
    EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
    EXPECT_EQ(dir_.Entries(),
              (std::vector<std::string>{"cut.jpg", "cut.png", "folder", "scan.tif"}));
  }

  // A terminal on standard input.
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(::grantpt(terminal), 0);
  ASSERT_EQ(::unlockpt(terminal), 0);
  RunResult run = Bmp2hex({"-"}, ::ptsname(terminal));
  ::close(terminal);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("bmp2hex: -: standard input is a terminal"), std::string::npos) << run.err;

  // A stream that never ends after a BMP header is cut off at the input cap.
  const fs::path header =
      Picture("h.bmp", testing_support::PatternPicture(4, 4), testing_support::RowOrder::BottomUp);
  run = Run("bash", {"-c", "cat " + Quoted(header.string()) + " /dev/zero | " +
                               Quoted(BMP2HEX_PATH) + " -o " + Quoted(out.string()) + " -"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("bmp2hex: -: ", 0), 0u) << run.err;
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace cli_test
