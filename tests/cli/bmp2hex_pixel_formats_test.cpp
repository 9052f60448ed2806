// bmp2hex's pixel formats through the built program: against ffmpeg's
// conversions, as C compiled for the host and for a Cortex-M4, and as
// previews.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bmp2hex_runner.h"
#include "core/pixel_format.h"

namespace cli_test {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::WriteAll;

const fs::path kFixtures = fs::path(BMPCONV_TESTDATA_DIR) / "pixel_formats";
const std::string kSource = (kFixtures / "source.png").string();

// Each bit of a pixel, most significant first, as the letter of the channel
// it belongs to (R, G, B, A, Y for grey) or 0, with a space between bytes;
// and whether the bytes are stored least significant first. Written out here
// for every pixel encoding.
struct Stored {
  std::string bits;
  bool littleEndian = false;
};
const std::map<std::string, Stored> kBitPictures = {
    {"BGR_233", {"BBGGGRRR"}},
    {"BGR_323", {"BBBGGRRR"}},
    {"BGR_332", {"BBBGGGRR"}},
    {"rgb332", {"RRRGGGBB"}},
    {"rgb565be", {"RRRRRGGG GGGBBBBB"}},
    {"rgb565le", {"RRRRRGGG GGGBBBBB", true}},
    {"bgr565be", {"BBBBBGGG GGGRRRRR"}},
    {"bgr565le", {"BBBBBGGG GGGRRRRR", true}},
    {"rgb444be", {"0000RRRR GGGGBBBB"}},
    {"rgb444le", {"0000RRRR GGGGBBBB", true}},
    {"rgb888be", {"RRRRRRRR GGGGGGGG BBBBBBBB"}},
    {"rgb888le", {"RRRRRRRR GGGGGGGG BBBBBBBB", true}},
    {"bgr888be", {"BBBBBBBB GGGGGGGG RRRRRRRR"}},
    {"bgr888le", {"BBBBBBBB GGGGGGGG RRRRRRRR", true}},
    {"argb8888be", {"AAAAAAAA RRRRRRRR GGGGGGGG BBBBBBBB"}},
    {"argb8888le", {"AAAAAAAA RRRRRRRR GGGGGGGG BBBBBBBB", true}},
    {"rgba8888be", {"RRRRRRRR GGGGGGGG BBBBBBBB AAAAAAAA"}},
    {"rgba8888le", {"RRRRRRRR GGGGGGGG BBBBBBBB AAAAAAAA", true}},
    {"gray8", {"YYYYYYYY"}},
};

// Every pixel encoding by the name that picks it: each format of the table,
// and one wider than a byte in both byte orders. A format added to the table
// without a bit picture above fails the tests that use this.
std::vector<std::string> EncodingNames() {
  std::vector<std::string> names;
  for (const core::PixelFormat& format : core::kPixelFormats) {
    const std::string name(format.name);
    if (format.bitsPerPixel > 8) {
      names.push_back(name + "be");
      names.push_back(name + "le");
    } else {
      names.push_back(name);
    }
  }
  return names;
}

std::size_t BytesOf(const Stored& stored) {
  return static_cast<std::size_t>(std::count(stored.bits.begin(), stored.bits.end(), ' ')) + 1;
}

// What a display shows for the stored pixel at `bytes`: each channel's bits
// gathered from where the picture puts them and repeated down to fill 8
// bits; grey on all three colours; 255 for a missing alpha. Red, green,
// blue, alpha.
std::array<int, 4> Widened(const Stored& stored, const unsigned char* bytes) {
  std::string bits;
  for (const char c : stored.bits) {
    if (c != ' ') bits += c;
  }
  const std::size_t count = BytesOf(stored);
  std::map<char, std::pair<int, int>> kept;  // channel letter: value, bit count
  for (std::size_t i = 0; i < bits.size(); ++i) {
    if (bits[i] == '0') continue;
    const std::size_t byte = stored.littleEndian ? count - 1 - i / 8 : i / 8;
    const int bit = bytes[byte] >> (7 - i % 8) & 1;
    auto& [value, length] = kept[bits[i]];
    value = value << 1 | bit;
    ++length;
  }
  const auto widen = [&kept](char letter, int missing) {
    const auto found = kept.find(letter);
    if (found == kept.end()) return missing;
    const auto [value, length] = found->second;
    int level = 0;
    int filled = 0;
    for (; filled < 8; filled += length) level = level << length | value;
    return level >> (filled - 8);
  };
  if (kept.contains('Y')) {
    const int grey = widen('Y', 0);
    return {grey, grey, grey, 255};
  }
  return {widen('R', 0), widen('G', 0), widen('B', 0), widen('A', 255)};
}

std::string Lower(std::string text) {
  std::ranges::transform(text, text.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return text;
}

std::string Upper(std::string text) {
  std::ranges::transform(text, text.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  return text;
}

TEST_F(Bmp2hexTest, EveryFormatThatFfmpegWritesGivesItsBytes) {
  // ffmpeg's names for the formats in which it keeps the top bits; see the
  // fixtures' README.
  for (const char* format : {"rgb332", "BGR_233", "rgb888", "bgr888", "argb8888", "rgba8888"}) {
    SCOPED_TRACE(format);
    const std::string reference = ReadAll(kFixtures / (std::string(format) + ".raw"));
    ASSERT_FALSE(reference.empty());
    const RunResult run = Bmp2hex({"-f", "raw", "-l", format, kSource});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out == reference) << "the bytes differ from ffmpeg's";
  }
}

TEST_F(Bmp2hexTest, PreviewOfEveryFormatIsItsBytesWidenedBack) {
  for (const std::string& name : EncodingNames()) {
    SCOPED_TRACE(name);
    // Pixels below a byte and indices have tests of their own
    // (bmp2hex_sub_byte_test.cpp).
    const core::PixelFormat& format = *core::FindPixelEncoding(name)->encoding.format;
    if (core::IsBelowAByte(format) || core::IsIndexed(format)) continue;
    ASSERT_TRUE(kBitPictures.contains(name)) << "no bit picture in this test";
    const Stored& stored = kBitPictures.at(name);
    const fs::path raw = dir_ / "p.bin";
    const RunResult run =
        Bmp2hex({"-f", "raw", "-l", name, "-o", raw.string(), "--preview", kSource});
    ASSERT_EQ(run.status, 0) << run.err;
    const QImage preview(QString::fromStdString((dir_ / "p.preview.png").string()));
    ASSERT_EQ(preview.width(), 16);
    ASSERT_EQ(preview.height(), 16);
    const std::string bytes = ReadAll(raw);
    ASSERT_EQ(bytes.size(), 256 * BytesOf(stored));
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const auto* pixel = reinterpret_cast<const unsigned char*>(bytes.data()) +
                            static_cast<std::size_t>(y * 16 + x) * BytesOf(stored);
        const QRgb shown = preview.pixel(x, y);
        ASSERT_EQ((std::array<int, 4>{qRed(shown), qGreen(shown), qBlue(shown), qAlpha(shown)}),
                  Widened(stored, pixel))
            << "pixel " << x << ", " << y;
      }
    }
  }
}

TEST_F(Bmp2hexTest, EveryOutputSaysHowItsPixelsAreStored) {
  RunResult run = Bmp2hex({"-l", "rgb565le", "--name", "p", kSource});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, run.out.find("\r\n\r\n") + 4),
            "BMP File Name = p\r\nBMP File Size = 16 x 16\r\nBGR Type = rgb565le\r\n\r\n");
  // A line of 32 cells a row.
  const std::string firstRow = run.out.substr(run.out.find("\r\n\r\n") + 4);
  EXPECT_EQ(firstRow.find("\r\n"), 32u * 6u);

  run = Bmp2hex({"-f", "c", "-l", "rgb565", "--name", "p", "--symbol", "p", kSource});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, run.out.find(" = {\n")),
            "/* p: 16 x 16 pixels in rgb565 (red bits 15-11, green 10-5, blue 4-0), 2 bytes a "
            "pixel, big-endian, 32 bytes a row, top row first. Made by bmp2hex. */\n"
            "/* Include this file from any number of files; in exactly one, #define "
            "P_IMPLEMENTATION before the #include: that one holds p. */\n"
            "#ifndef P_H\n#define P_H\n\n#include <stdint.h>\n\n"
            "#define P_WIDTH 16\n#define P_HEIGHT 16\n#define P_BYTES_PER_ROW 32\n\n"
            "extern const uint8_t p[P_HEIGHT * P_BYTES_PER_ROW];\n\n#ifdef P_IMPLEMENTATION\n"
            "const uint8_t p[P_HEIGHT * P_BYTES_PER_ROW]");
  run = Bmp2hex({"-f", "c", "-l", "gray8", "--dither", "--name", "p", "--symbol", "p", kSource});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("/* p: 16 x 16 pixels in gray8 (grey bits 7-0), 1 byte a pixel, 16 "
                         "bytes a row, top row first, dithered. Made by bmp2hex. */\n"),
            std::string::npos)
      << run.out;
}

// A format with alpha takes the picture's; --background lays the picture over
// a colour first, which leaves every pixel opaque. rgba.png holds opaque red,
// (40, 200, 120) at alpha 128 and blue at alpha 0.
TEST_F(Bmp2hexTest, AlphaComesFromThePictureUnlessABackgroundIsGiven) {
  const std::string picture = (fs::path(BMPCONV_TESTDATA_DIR) / "png_jpeg" / "rgba.png").string();
  RunResult run = Bmp2hex({"-f", "raw", "-l", "argb8888", picture});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, std::string("\xFF\xFF\x00\x00\x80\x28\xC8\x78\x00\x00\x00\xFF", 12));
  // (40 * 128 + 0x10 * 127) / 255 = 28.05, (200 * 128 + 0x20 * 127) / 255 =
  // 116.33, (120 * 128 + 0x30 * 127) / 255 = 84.14.
  run = Bmp2hex({"-f", "raw", "-l", "rgba8888le", "--background", "102030", picture});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, std::string("\xFF\x00\x00\xFF\xFF\x54\x74\x1C\xFF\x30\x20\x10", 12));
  // A picture without alpha is opaque.
  run = Bmp2hex({"-f", "raw", "-l", "rgba8888",
                 (fs::path(BMPCONV_TESTDATA_DIR) / "png_jpeg" / "rgb8.png").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.out.size(), 13u * 7u * 4u);
  for (std::size_t i = 3; i < run.out.size(); i += 4) EXPECT_EQ(run.out[i], '\xFF') << i;
}

// Every format's C source, compiled with the warnings of a careful project:
// for the host as C and C++, where a program checks the sizes and writes the
// arrays, and for a Cortex-M4, whose object file's data is read back. Both
// must hold exactly the bytes raw gives.
TEST_F(Bmp2hexTest, CSourceOfEveryFormatCompilesForTheHostAndACortexM4) {
  std::string includes = "#include <stdio.h>\n";
  std::string checks;
  std::string arm = "#include <stdint.h>\n";
  std::map<std::string, std::string> raws;  // by symbol
  for (const std::string& name : EncodingNames()) {
    SCOPED_TRACE(name);
    const std::string symbol = "p_" + Lower(name);
    const std::string macro = Upper(symbol);
    RunResult run = Bmp2hex({"-f", "raw", "-l", name, kSource});
    ASSERT_EQ(run.status, 0) << run.err;
    raws[symbol] = run.out;
    const std::string size = std::to_string(run.out.size());
    const fs::path header = dir_ / (symbol + ".h");
    run = Bmp2hex({"-f", "c", "-l", name, "--symbol", symbol, "-o", header.string(), kSource});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string include =
        "#define " + macro + "_IMPLEMENTATION\n#include \"" + header.filename().string() + "\"\n";
    includes += include;
    checks += "  if (sizeof " + symbol + " != " + size + " || " + macro + "_BYTES_PER_ROW * " +
              macro + "_HEIGHT != " + size + " || " + macro + "_WIDTH != 16 || " + macro +
              "_HEIGHT != 16) return 1;\n  fwrite(" + symbol + ", 1, sizeof " + symbol +
              ", stdout);\n";
    arm += include + "_Static_assert(sizeof " + symbol + " == " + size + " && " + macro +
           "_BYTES_PER_ROW * " + macro + "_HEIGHT == " + size + ", \"" + symbol + "\");\n";
  }
  std::string expected;
  for (const std::string& name : EncodingNames()) expected += raws["p_" + Lower(name)];

  ExpectCProgramWrites(includes + "int main(void) {\n" + checks + "  return 0;\n}\n", expected);

  // Each array in a section of its own, read back as the bytes a flash image
  // would hold.
  WriteAll(dir_ / "arm.c", arm);
  const fs::path object = dir_ / "arm.o";
  RunResult run =
      Run("arm-none-eabi-gcc",
          {"-mcpu=cortex-m4", "-mthumb", "-std=c11", "-ffreestanding", "-Wall", "-Wextra",
           "-pedantic", "-Werror", "-fdata-sections", "-I", dir_.path().string(), "-c",
           (dir_ / "arm.c").string(), "-o", object.string()});
  ASSERT_EQ(run.status, 0) << "arm-none-eabi-gcc: " << run.err;
  for (const auto& [symbol, bytes] : raws) {
    SCOPED_TRACE(symbol);
    const fs::path section = dir_ / (symbol + ".bin");
    run = Run("arm-none-eabi-objcopy",
              {"-O", "binary", "-j", ".rodata." + symbol, object.string(), section.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(ReadAll(section) == bytes) << "the array differs from the raw bytes";
  }
}

}  // namespace
}  // namespace cli_test
