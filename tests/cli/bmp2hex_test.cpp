// Runs the built bmp2hex as a user would and checks its output byte for byte.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bmp2hex_runner.h"
#include "core/pack_pixel.h"
#include "support/bgr_picture.h"
#include "support/scratch_dir.h"

namespace cli_test {
namespace {

namespace fs = std::filesystem;
using testing_support::Bgr;
using testing_support::BgrPicture;
using testing_support::RowOrder;

const fs::path kSuite = fs::path(BMPCONV_TESTDATA_DIR) / "bmpsuite";

using testing_support::ReadAll;
using testing_support::WriteAll;

// The listing that `picture` must give, written out independently of the
// program's own formatting.
std::string ExpectedListing(const BgrPicture& picture, int code, const std::string& name) {
  const char* layoutNames[] = {"", "BGR_233", "BGR_323", "BGR_332"};
  std::string text =
      "BMP File Name = " + name + "\r\nBMP File Size = " + std::to_string(picture.width) + " x " +
      std::to_string(picture.height) + "\r\nBGR Type = " + layoutNames[code] + "\r\n\r\n";
  for (std::int32_t y = 0; y < picture.height; ++y) {
    for (std::int32_t x = 0; x < picture.width; ++x) {
      const Bgr p = picture.At(x, y);
      char cell[8];
      std::snprintf(cell, sizeof cell, "0x%.2X, ",
                    core::PackPixel(static_cast<std::uint8_t>(code), p.blue, p.green, p.red));
      text += cell;
    }
    text += "\r\n";
  }
  return text;
}

TEST_F(Bmp2hexTest, SmallPicturesOfEveryPaddingInBothRowOrdersAndAllLayouts) {
  for (std::int32_t width = 1; width <= 5; ++width) {
    for (RowOrder order : {RowOrder::BottomUp, RowOrder::TopDown}) {
      const BgrPicture picture = testing_support::PatternPicture(width, 3);
      const fs::path path = Picture("p.bmp", picture, order);
      for (int code = 1; code <= 3; ++code) {
        SCOPED_TRACE("width " + std::to_string(width) +
                     (order == RowOrder::TopDown ? " top-down" : " bottom-up") + " layout " +
                     std::to_string(code));
        const RunResult run = Bmp2hex({"--layout", std::to_string(code), path.string()});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, ExpectedListing(picture, code, path.string()));
      }
    }
  }
}

// Every kind of uncompressed picture bmp2hex reads row by row (palette
// indices of 1, 4 and 8 bits packed by table, 16- and 32-bit masks, 24 bits),
// against the suite's reference pixels.
TEST_F(Bmp2hexTest, SuitePicturesMatchTheirReferencePixels) {
  const std::pair<const char*, const char*> pictures[] = {
      {"rgb24.bmp", "rgb24.png"},         {"pal8.bmp", "pal8.png"},
      {"pal4.bmp", "pal4.png"},           {"pal1.bmp", "pal1.png"},
      {"rgb16-565.bmp", "rgb16-565.png"}, {"rgb32.bmp", "rgb24.png"},
      {"pal8topdown.bmp", "pal8.png"}};
  for (const auto& [file, referenceFile] : pictures) {
    SCOPED_TRACE(file);
    const QImage reference =
        QImage(QString::fromStdString((kSuite / "ref" / referenceFile).string()))
            .convertToFormat(QImage::Format_RGB888);
    ASSERT_FALSE(reference.isNull());
    BgrPicture picture{reference.width(), reference.height(), {}};
    for (int y = 0; y < reference.height(); ++y) {
      for (int x = 0; x < reference.width(); ++x) {
        const QRgb rgb = reference.pixel(x, y);
        picture.pixels.push_back({static_cast<std::uint8_t>(qBlue(rgb)),
                                  static_cast<std::uint8_t>(qGreen(rgb)),
                                  static_cast<std::uint8_t>(qRed(rgb))});
      }
    }
    const fs::path input = kSuite / "g" / file;
    for (const char* layout : {"233", "BGR_323", "3"}) {
      SCOPED_TRACE(layout);
      const RunResult run = Bmp2hex({"-l", layout, input.string()});
      ASSERT_EQ(run.status, 0) << run.err;
      const int code = layout[0] == '2' ? 1 : layout[0] == 'B' ? 2 : 3;
      EXPECT_EQ(run.out,
                ExpectedListing(picture, code, fs::absolute(input).lexically_normal().string()));
    }
  }
}

TEST_F(Bmp2hexTest, NameOptionReplacesThePathAndRelativePathsBecomeAbsolute) {
  const BgrPicture white{1, 1, {{0xFF, 0xFF, 0xFF}}};
  const fs::path path = Picture("white pixel.bmp", white, RowOrder::BottomUp);
  EXPECT_EQ(
      Bmp2hex({"--name", "logo", "-l", "233", path.string()}).out,
      "BMP File Name = logo\r\nBMP File Size = 1 x 1\r\nBGR Type = BGR_233\r\n\r\n0xFF, \r\n");

  const fs::path relative = fs::relative(path, fs::current_path());
  EXPECT_EQ(Bmp2hex({relative.string()}).out, ExpectedListing(white, 3, path.string()));
}

// Control characters in a name, the file's or --name's, are shown as escapes
// in the header (which stays four lines, as the window's does) and in every
// message, so that no escape sequence from a file name reaches a terminal.
TEST_F(Bmp2hexTest, ControlCharactersInNamesAreShownAsEscapes) {
  const BgrPicture white{1, 1, {{0xFF, 0xFF, 0xFF}}};
  const fs::path path = Picture("new\nline.bmp", white, RowOrder::BottomUp);
  const std::string shown = (dir_ / "new\\nline.bmp").string();
  EXPECT_EQ(Bmp2hex({path.string()}).out, ExpectedListing(white, 3, shown));
  EXPECT_EQ(Bmp2hex({"--name", "x\rBMP File Size = 9 x 9", path.string()}).out,
            ExpectedListing(white, 3, "x\\rBMP File Size = 9 x 9"));

  const RunResult verbose = Bmp2hex({"-v", "-o", (dir_ / "out.txt").string(), path.string()});
  EXPECT_EQ(verbose.status, 0) << verbose.err;
  EXPECT_EQ(verbose.err, shown + " -> " + (dir_ / "out.txt").string() + ", 1 x 1\n");

  const fs::path missing = dir_ / "\x1B[31mred\x07.bmp";
  const RunResult failed = Bmp2hex({missing.string()});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.err.rfind("bmp2hex: " + (dir_ / "\\x1B[31mred\\x07.bmp").string() + ": ", 0), 0u)
      << failed.err;
  EXPECT_EQ(failed.err.find_first_of("\x1B\x07"), std::string::npos);
  const RunResult usage = Bmp2hex({"--layout", "\x1B[2J", path.string()});
  EXPECT_EQ(usage.status, 2);
  EXPECT_NE(usage.err.find("\\x1B[2J"), std::string::npos) << usage.err;
  EXPECT_EQ(usage.err.find('\x1B'), std::string::npos);
}

TEST_F(Bmp2hexTest, WritesFileAndReplacesOnlyWithACompleteListing) {
  const BgrPicture picture{2, 1, {{0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0xFF}}};
  const fs::path good = Picture("good.bmp", picture, RowOrder::BottomUp);
  const fs::path bad = dir_ / "bad.bmp";
  WriteAll(bad, std::string("BM not really a picture"));
  const fs::path out = dir_ / "out.txt";
  WriteAll(out, std::string("an earlier listing\r\n"));

  RunResult run = Bmp2hex({"-o", out.string(), bad.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(ReadAll(out), "an earlier listing\r\n");

  run = Bmp2hex({"-o", out.string(), good.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReadAll(out), ExpectedListing(picture, 3, good.string()));
  EXPECT_EQ(dir_.Entries(), (std::vector<std::string>{"bad.bmp", "good.bmp", "out.txt"}));
}

TEST_F(Bmp2hexTest, OutputDirConvertsEveryInputAndReportsEachFailure) {
  const BgrPicture picture = testing_support::PatternPicture(3, 2);
  const fs::path first = Picture("first.bmp", picture, RowOrder::BottomUp);
  const fs::path second = Picture("second.image.bmp", picture, RowOrder::TopDown);
  const fs::path missing = dir_ / "missing.bmp";
  const fs::path outDir = dir_ / "listings";
  fs::create_directory(outDir);

  const RunResult run = Bmp2hex(
      {"-d", outDir.string(), "-l", "1", first.string(), missing.string(), second.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("bmp2hex: " + missing.string() + ": ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("No such file or directory"), std::string::npos) << run.err;
  EXPECT_EQ(ReadAll(outDir / "first.txt"), ExpectedListing(picture, 1, first.string()));
  EXPECT_EQ(ReadAll(outDir / "second.image.txt"), ExpectedListing(picture, 1, second.string()));
  EXPECT_FALSE(fs::exists(outDir / "missing.txt"));
}

TEST_F(Bmp2hexTest, OutputDirRefusesToOverwriteTheListingOfAnInputOfTheSameName) {
  fs::create_directories(dir_ / "a");
  fs::create_directories(dir_ / "b");
  const BgrPicture one{1, 1, {{0xFF, 0xFF, 0xFF}}};
  const BgrPicture other{1, 1, {{0, 0, 0}}};
  const fs::path a = Picture("a/same.bmp", one, RowOrder::BottomUp);
  const fs::path b = Picture("b/same.bmp", other, RowOrder::BottomUp);
  const RunResult run = Bmp2hex({"-d", dir_.path().string(), a.string(), b.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(b.string()), std::string::npos) << run.err;
  EXPECT_EQ(ReadAll(dir_ / "same.txt"), ExpectedListing(one, 3, a.string()));
}

TEST_F(Bmp2hexTest, BadInputsFailWithAReasonAndNeverCrash) {
  const std::vector<std::uint8_t> valid =
      testing_support::Encode24BitBmp(testing_support::PatternPicture(8, 8), RowOrder::BottomUp);
  std::vector<std::uint8_t> hugeClaim = valid;
  // Width and height fields of the info header: 50000 x 50000 in a file of
  // a few hundred bytes.
  for (std::size_t offset : {18u, 22u}) {
    hugeClaim[offset] = 0x50;
    hugeClaim[offset + 1] = 0xC3;
    hugeClaim[offset + 2] = 0;
    hugeClaim[offset + 3] = 0;
  }
  const std::pair<const char*, std::string> cases[] = {
      {"truncated.bmp", std::string(valid.begin(), valid.begin() + 100)},
      {"header only.bmp", std::string(valid.begin(), valid.begin() + 30)},
      {"foreign.bmp", std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14)},
      {"text.txt", std::string("hello, world\n")},
      {"huge claim.bmp", std::string(hugeClaim.begin(), hugeClaim.end())},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    const fs::path path = dir_ / name;
    WriteAll(path, bytes);
    const RunResult run = Bmp2hex({path.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    const std::string prefix = "bmp2hex: " + path.string() + ": ";
    ASSERT_EQ(run.err.rfind(prefix, 0), 0u) << run.err;
    EXPECT_GT(run.err.size(), prefix.size() + 5) << "no reason given: " << run.err;
    EXPECT_EQ(run.err.find("bad_alloc"), std::string::npos) << run.err;
  }
}

TEST_F(Bmp2hexTest, EmptyFileGivesAnEmptyListing) {
  const fs::path empty = dir_ / "empty.bmp";
  WriteAll(empty, std::string());
  RunResult run = Bmp2hex({empty.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  const fs::path out = dir_ / "out.txt";
  run = Bmp2hex({"-o", out.string(), empty.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(fs::exists(out));
  EXPECT_EQ(fs::file_size(out), 0u);
}

TEST_F(Bmp2hexTest, UsageHelpAndVersion) {
  RunResult run = Bmp2hex({"--layout", "565", "a.bmp"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("unknown layout '565'"), std::string::npos) << run.err;
  // No input: standard input (here /dev/null) would be read, which -d cannot name.
  run = Bmp2hex({"-d", "out"});
  EXPECT_EQ(run.status, 2);
  run = Bmp2hex({"-o", "", "a.bmp"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "") << "an empty output name meant standard output";
  run = Bmp2hex({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.rfind("Usage: bmp2hex", 0), 0u) << run.out;
  run = Bmp2hex({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.rfind("bmp2hex ", 0), 0u) << run.out;
}

}  // namespace
}  // namespace cli_test
