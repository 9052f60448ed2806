// bmp2hex's pixels below a byte and its indexed formats through the built
// program: mono rows against netpbm's PBM and ImageMagick's XBM, the XBM and
// PBM it writes against files ImageMagick and Pillow were checked to open,
// palettes kept and looked up, and C sources of pages and palettes compiled
// for the host and a Cortex-M4.
#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <cstdint>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "bmp2hex_runner.h"

namespace cli_test {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;

const fs::path kFixtures = fs::path(BMPCONV_TESTDATA_DIR) / "sub_byte";

std::string Grey(int width) {
  return (kFixtures / ("grey-" + std::to_string(width) + ".png")).string();
}

// The rows of a binary PBM: what follows "P4\nW H\n".
std::string PbmRows(const std::string& pbm) {
  std::size_t at = 0;
  for (int line = 0; line < 2; ++line) at = pbm.find('\n', at) + 1;
  return pbm.substr(at);
}

// The bytes an XBM file lists, in order.
std::string XbmBytes(const std::string& xbm) {
  std::string bytes;
  const std::regex hex("0[xX]([0-9a-fA-F]{2})");
  for (auto it = std::sregex_iterator(xbm.begin(), xbm.end(), hex); it != std::sregex_iterator();
       ++it) {
    bytes += static_cast<char>(std::stoi((*it)[1].str(), nullptr, 16));
  }
  return bytes;
}

// `rows` (each `width` pixels of 1 bit, most significant bit first, padded to
// a byte) with every pixel's bit the other way round, the padding left 0.
std::string Complement(const std::string& rows, int width) {
  const std::size_t perRow = (static_cast<std::size_t>(width) + 7) / 8;
  std::string flipped = rows;
  for (std::size_t i = 0; i < flipped.size(); ++i) {
    const std::size_t column = i % perRow;
    const int used = std::min(8, width - static_cast<int>(column) * 8);
    const auto mask = static_cast<unsigned char>(0xFF00u >> used);
    flipped[i] = static_cast<char>((static_cast<unsigned char>(flipped[i]) ^ mask) & 0xFF);
  }
  return flipped;
}

// netpbm's pgmtopbm -threshold and ImageMagick's XBM of it are black (1)
// below 128 and white from 128 on, which bmp2hex's mono calls 0 and 1.
TEST_F(Bmp2hexTest, MonoRowsAreNetpbmsAndImageMagicksForWidthsOneToSeventeen) {
  for (int width = 1; width <= 17; ++width) {
    SCOPED_TRACE("width " + std::to_string(width));
    const std::string stem = (kFixtures / ("grey-" + std::to_string(width))).string();
    const std::string pbm = ReadAll(stem + ".pbm");
    const std::string magick = XbmBytes(ReadAll(stem + ".xbm"));
    ASSERT_FALSE(pbm.empty());
    ASSERT_EQ(magick.size(), PbmRows(pbm).size());
    struct Case {
      std::vector<std::string> arguments;
      std::string want;
    };
    const Case cases[] = {
        {{"-f", "pbm"}, pbm},
        {{"-f", "raw", "--preset", "adafruit-gfx", "--invert"}, PbmRows(pbm)},
        {{"-f", "raw", "-l", "mono"}, Complement(PbmRows(pbm), width)},
        {{"-f", "raw", "--preset", "xbm", "--invert"}, magick},
        {{"-f", "raw", "-l", "mono", "--bit-order", "lsb", "--threshold", "128", "--invert"},
         magick},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::PrintToString(c.arguments));
      std::vector<std::string> arguments = c.arguments;
      arguments.push_back(Grey(width));
      const RunResult run = Bmp2hex(arguments);
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_TRUE(run.out == c.want) << "the bytes differ";
    }
    const RunResult xbm = Bmp2hex({"-f", "xbm", Grey(width)});
    ASSERT_EQ(xbm.status, 0) << xbm.err;
    EXPECT_TRUE(XbmBytes(xbm.out) == magick) << xbm.out;
  }
}

// The files were opened once with ImageMagick and Pillow, which gave every
// pixel back (tests/data/sub_byte/check_outputs.sh).
TEST_F(Bmp2hexTest, XbmAndPbmAreTheFilesImageMagickAndPillowWereCheckedToOpen) {
  for (const std::string stem : {"grey-1", "grey-9", "grey-17", "palette-16"}) {
    const std::string input =
        (kFixtures / (stem + (stem == "palette-16" ? ".bmp" : ".png"))).string();
    for (const std::string format : {"xbm", "pbm"}) {
      SCOPED_TRACE(stem + " " + format);
      const std::string checked = ReadAll(kFixtures / "checked" / (stem + "." + format));
      ASSERT_FALSE(checked.empty());
      // The array is named after the file, as when the files were checked.
      const RunResult run = Bmp2hex({"-f", format, input});
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.out, checked);
    }
  }
}

// The C comment says how the pixels share their bytes and what else shaped
// them.
TEST_F(Bmp2hexTest, TheCCommentSaysHowPixelsBelowAByteAreStored) {
  const struct {
    std::vector<std::string> options;
    std::string comment;
  } cases[] = {
      {{"-l", "mono"},
       "13 x 3 pixels in mono (grey bit 0), 8 pixels a byte, most significant bit first, 2 bytes "
       "a row, top row first. "},
      {{"--preset", "xbm", "--row-align", "4", "--threshold", "90", "--invert"},
       "13 x 3 pixels in mono (grey bit 0), 8 pixels a byte, least significant bit first, 4 bytes "
       "a row, top row first, 1 from luma 90, inverted (0 is white). "},
      {{"--preset", "ssd1306", "--dither=ordered"},
       "13 x 3 pixels in mono (grey bit 0), 8 pixels a byte, in pages of 8 rows, a byte a column "
       "with the top row in bit 0, 13 bytes a page, top page first, dithered (ordered). "},
      {{"-l", "gray4", "--dither=atkinson"},
       "13 x 3 pixels in gray4 (grey bits 3-0), 2 pixels a byte, most significant bit first, 7 "
       "bytes a row, top row first, dithered (Atkinson). "},
      {{"-l", "i2"},
       "13 x 3 pixels in i2 (index bits 1-0), 4 pixels a byte, most significant bit first, 4 "
       "bytes a row, top row first, indices into p_palette. "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.options));
    std::vector<std::string> arguments = {"-f", "c", "--name", "p", "--symbol", "p"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back(Grey(13));
    const RunResult run = Bmp2hex(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "/* p: " + c.comment + "Made by bmp2hex. */");
  }
}

// palette-16.bmp as its file stores it, read here: the 16 palette entries
// (blue, green, red, reserved) after the 40-byte header, and 4-bit indices in
// rows of 8 bytes, bottom row first.
struct PaletteBmp {
  std::vector<std::array<int, 3>> palette;  // red, green, blue
  std::vector<int> indices;                 // top row first
};

PaletteBmp ReadPaletteBmp() {
  const std::string file = ReadAll(kFixtures / "palette-16.bmp");
  const auto byte = [&file](std::size_t at) { return static_cast<unsigned char>(file.at(at)); };
  PaletteBmp bmp;
  for (std::size_t i = 0; i < 16; ++i) {
    const std::size_t at = 14 + 40 + 4 * i;
    bmp.palette.push_back({byte(at + 2), byte(at + 1), byte(at)});
  }
  const std::size_t pixels = std::size_t{byte(10)} | std::size_t{byte(11)} << 8;
  for (int y = 15; y >= 0; --y) {
    for (int x = 0; x < 16; ++x) {
      const unsigned stored =
          byte(pixels + static_cast<std::size_t>(y) * 8 + static_cast<std::size_t>(x / 2));
      bmp.indices.push_back(static_cast<int>(x % 2 == 0 ? stored >> 4 : stored & 15));
    }
  }
  return bmp;
}

TEST_F(Bmp2hexTest, ASixteenColourBmpKeepsItsPaletteAndIndices) {
  const PaletteBmp bmp = ReadPaletteBmp();
  const std::string input = (kFixtures / "palette-16.bmp").string();
  for (const std::string format : {"i4", "i8"}) {
    SCOPED_TRACE(format);
    const fs::path palette = dir_ / "palette.bin";
    const RunResult run = Bmp2hex({"-f", "raw", "-l", format, "--palette-format", "rgb888",
                                   "--palette", palette.string(), input});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string entries = ReadAll(palette);
    ASSERT_EQ(entries.size(), 16u * 3u);
    for (std::size_t i = 0; i < 16; ++i) {
      EXPECT_EQ((std::array<int, 3>{static_cast<unsigned char>(entries[3 * i]),
                                    static_cast<unsigned char>(entries[3 * i + 1]),
                                    static_cast<unsigned char>(entries[3 * i + 2])}),
                bmp.palette[i])
          << "entry " << i;
    }
    const int bits = format == "i4" ? 4 : 8;
    ASSERT_EQ(run.out.size(), 256u * static_cast<std::size_t>(bits) / 8u);
    for (std::size_t i = 0; i < 256; ++i) {
      const auto stored =
          static_cast<unsigned char>(run.out[i * static_cast<std::size_t>(bits) / 8]);
      const int index = bits == 8 ? stored : (i % 2 == 0 ? stored >> 4 : stored & 15);
      EXPECT_EQ(index, bmp.indices[i]) << "pixel " << i;
    }
  }
}

// An output with a second hard link is written in place; an indexed
// picture, read whole for its palette, is not read again for it.
TEST_F(Bmp2hexTest, IndexedOutputWrittenInPlaceHoldsTheIndices) {
  const std::string input = (kFixtures / "palette-16.bmp").string();
  const fs::path out = dir_ / "out.bin";
  testing_support::WriteAll(out, "the old bytes");
  fs::create_hard_link(out, dir_ / "link.bin");
  const fs::path palette = dir_ / "palette.bin";
  testing_support::WriteAll(palette, "the old palette");
  fs::create_hard_link(palette, dir_ / "palette-link.bin");
  const RunResult run =
      Bmp2hex({"-f", "raw", "-l", "i4", "-o", out.string(), "--palette", palette.string(), input});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadAll(dir_ / "link.bin"), Bmp2hex({"-f", "raw", "-l", "i4", input}).out);
  EXPECT_EQ(ReadAll(dir_ / "palette-link.bin").size(), 32u);
}

// An 8-bit BMP that uses few of its entries keeps those it uses, each colour
// once, in the order of their indices: 7 red, 13 and 200 both (10, 20, 30),
// 90 blue.
TEST_F(Bmp2hexTest, AnEightBitBmpOfFewColoursKeepsTheEntriesItUses) {
  const fs::path palette = dir_ / "palette.bin";
  const RunResult run = Bmp2hex({"-f", "raw", "-l", "i2", "--palette-format", "rgb888", "--palette",
                                 palette.string(), (kFixtures / "few-of-256.bmp").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  // Indices 200, 7, 90, 7, 13, 90 become 1, 0, 2, 0, 1, 2.
  EXPECT_EQ(run.out, std::string("\x48\x60\x48\x60\x48\x60\x48\x60", 8));
  EXPECT_EQ(ReadAll(palette), std::string("\xFA\x00\x00\x0A\x14\x1E\x00\x00\xF0", 9));
}

// What an index of `bits` bits at pixel `i` of a row of packed indices is,
// most significant bits first.
int IndexAt(const std::string& row, int bits, int i) {
  const auto byte = static_cast<unsigned char>(row[static_cast<std::size_t>(i * bits / 8)]);
  return byte >> (8 - bits - (i * bits) % 8) & ((1 << bits) - 1);
}

// Every index looked up in the palette (RGB565 widened back by repeating its
// bits, or RGB888 as it is) is the colour the preview shows. The 256 colours
// of source-rgb.png fit i8 exactly, and palette-16.bmp's 16 fit i4; fewer
// bits cut them down.
TEST_F(Bmp2hexTest, IndicesLookedUpInThePaletteAreWhatThePreviewShows) {
  // The 16 x 16 pictures of 256 colours and of a palette of 16.
  for (const std::string& source :
       {(fs::path(BMPCONV_TESTDATA_DIR) / "pixel_formats" / "source-rgb.png").string(),
        (kFixtures / "palette-16.bmp").string()}) {
    SCOPED_TRACE(source);
    const QImage original(QString::fromStdString(source));
    const bool everyColour = source.ends_with(".png");
    for (const int bits : {1, 2, 4, 8}) {
      // Not "i" + std::to_string(bits), which GCC 12 warns of wrongly (-Wrestrict).
      const std::string format = std::string(1, 'i').append(std::to_string(bits));
      for (const std::string paletteFormat : {"rgb888", "rgb565"}) {
        SCOPED_TRACE(format + " " + paletteFormat);
        const fs::path raw = dir_ / "p.bin";
        const fs::path palette = dir_ / "palette.bin";
        const RunResult run =
            Bmp2hex({"-f", "raw", "-l", format, "-o", raw.string(), "--preview", "--palette-format",
                     paletteFormat, "--palette", palette.string(), source});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string indices = ReadAll(raw);
        const std::string entries = ReadAll(palette);
        const std::size_t size = paletteFormat == "rgb888" ? 3 : 2;
        ASSERT_EQ(entries.size() % size, 0u);
        ASSERT_LE(entries.size() / size, std::size_t{1} << bits);
        ASSERT_EQ(indices.size(), 16u * 16u * static_cast<std::size_t>(bits) / 8u);
        const QImage preview(QString::fromStdString((dir_ / "p.preview.png").string()));
        ASSERT_EQ(preview.width(), 16);
        for (int y = 0; y < 16; ++y) {
          const std::string row = indices.substr(static_cast<std::size_t>(y * 2 * bits),
                                                 static_cast<std::size_t>(2 * bits));
          for (int x = 0; x < 16; ++x) {
            const auto index = static_cast<std::size_t>(IndexAt(row, bits, x));
            ASSERT_LT(index, entries.size() / size) << x << ", " << y;
            const auto at = [&entries, index, size](std::size_t i) {
              return static_cast<unsigned char>(entries[index * size + i]);
            };
            std::array<int, 3> colour{};
            if (size == 3) {
              colour = {at(0), at(1), at(2)};
            } else {
              const unsigned word = static_cast<unsigned>(at(0)) << 8 | at(1);
              const unsigned r = word >> 11, g = word >> 5 & 63, b = word & 31;
              colour = {static_cast<int>(r << 3 | r >> 2), static_cast<int>(g << 2 | g >> 4),
                        static_cast<int>(b << 3 | b >> 2)};
            }
            const QRgb shown = preview.pixel(x, y);
            ASSERT_EQ((std::array<int, 3>{qRed(shown), qGreen(shown), qBlue(shown)}), colour)
                << "pixel " << x << ", " << y;
            if ((bits == 8 || (bits == 4 && !everyColour)) && size == 3) {
              const QRgb kept = original.pixel(x, y);
              ASSERT_EQ((std::array<int, 3>{qRed(kept), qGreen(kept), qBlue(kept)}), colour)
                  << "a colour of the picture was changed, pixel " << x << ", " << y;
            }
          }
        }
      }
    }
  }
}

// A picture in pages and one with a palette, as C for the host and for a
// Cortex-M4: the indices and the palette hold exactly what raw and --palette
// give.
TEST_F(Bmp2hexTest, CSourceOfPagesAndPalettesCompilesForTheHostAndACortexM4) {
  const std::string picture = Grey(13);
  struct Case {
    std::string symbol;
    std::string macro;  // the symbol as its macros start
    std::vector<std::string> options;
    bool palette;
  };
  const Case cases[] = {
      {"pages", "PAGES", {"--preset", "ssd1306"}, false},
      {"aligned", "ALIGNED", {"-l", "gray2", "--row-align", "4", "--bit-order", "lsb"}, false},
      {"sprite", "SPRITE", {"-l", "i2", "--palette-format", "rgb565le"}, true},
  };
  std::string includes = "#include <stdio.h>\n";
  std::string checks;
  std::string arm = "#include <stdint.h>\n";
  std::string expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbol);
    std::vector<std::string> raw = {"-f", "raw"};
    raw.insert(raw.end(), c.options.begin(), c.options.end());
    const fs::path palette = dir_ / (c.symbol + ".palette");
    if (c.palette) raw.insert(raw.end(), {"--palette", palette.string()});
    raw.push_back(picture);
    RunResult run = Bmp2hex(raw);
    ASSERT_EQ(run.status, 0) << run.err;
    expected += run.out;
    const std::string size = std::to_string(run.out.size());
    std::vector<std::string> c_source = {"-f",     "c",  "--symbol",
                                         c.symbol, "-o", (dir_ / (c.symbol + ".h")).string()};
    c_source.insert(c_source.end(), c.options.begin(), c.options.end());
    c_source.push_back(picture);
    run = Bmp2hex(c_source);
    ASSERT_EQ(run.status, 0) << run.err;
    // This one file holds the arrays.
    const std::string include =
        "#define " + c.macro + "_IMPLEMENTATION\n#include \"" + c.symbol + ".h\"\n";
    includes += include;
    checks += "  if (sizeof " + c.symbol + " != " + size + ") return 1;\n  fwrite(" + c.symbol +
              ", 1, sizeof " + c.symbol + ", stdout);\n";
    arm += include + "_Static_assert(sizeof " + c.symbol + " == " + size + ", \"" + c.symbol +
           "\");\n";
    if (c.palette) {
      const std::string entries = ReadAll(palette);
      ASSERT_FALSE(entries.empty());
      expected += entries;
      const std::string name = c.symbol + "_palette";
      checks += "  if (sizeof " + name + " != " + std::to_string(entries.size()) +
                ") return 1;\n  fwrite(" + name + ", 1, sizeof " + name + ", stdout);\n";
      arm += "_Static_assert(sizeof " + name + " == " + std::to_string(entries.size()) + ", \"" +
             name + "\");\n";
    }
  }
  ExpectCProgramWrites(includes + "int main(void) {\n" + checks + "  return 0;\n}\n", expected);
  testing_support::WriteAll(dir_ / "arm.c", arm);
  const RunResult run =
      Run("arm-none-eabi-gcc", {"-mcpu=cortex-m4", "-mthumb", "-std=c11", "-ffreestanding", "-Wall",
                                "-Wextra", "-pedantic", "-Werror", "-I", dir_.path().string(), "-c",
                                (dir_ / "arm.c").string(), "-o", (dir_ / "arm.o").string()});
  EXPECT_EQ(run.status, 0) << "arm-none-eabi-gcc: " << run.err;
}

}  // namespace
}  // namespace cli_test
