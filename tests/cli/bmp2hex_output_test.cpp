// bmp2hex's output formats, previews, dithering and batches, through the
// built program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bmp2hex_runner.h"
#include "core/pack_pixel.h"
#include "support/bgr_picture.h"

namespace cli_test {
namespace {

namespace fs = std::filesystem;
using testing_support::Bgr;
using testing_support::BgrPicture;
using testing_support::ReadAll;
using testing_support::RowOrder;
using testing_support::WriteAll;

// The bits kept of blue, green and red in layouts 1 to 3, written out here
// rather than taken from the program's table.
constexpr std::array<std::array<int, 3>, 4> kSplits{{{0, 0, 0}, {2, 3, 3}, {3, 2, 3}, {3, 3, 2}}};

std::string Packed(const BgrPicture& picture, int code) {
  std::string bytes;
  for (const Bgr& p : picture.pixels) {
    bytes +=
        static_cast<char>(core::PackPixel(static_cast<std::uint8_t>(code), p.blue, p.green, p.red));
  }
  return bytes;
}

// What a display shows for `kept`, the `bits` bits that survived of a
// channel: the bits repeated until they fill a byte.
int Widen(int kept, int bits) {
  int value = 0;
  int length = 0;
  for (; length < 8; length += bits) value = value << bits | kept;
  return value >> (length - 8);
}

// The three channels of `byte` in layout `code` as a display shows them:
// blue, green, red.
std::array<int, 3> Shown(std::uint8_t byte, int code) {
  std::array<int, 3> shown{};
  int below = 8;
  for (int c = 0; c < 3; ++c) {
    const int bits = kSplits[static_cast<std::size_t>(code)][static_cast<std::size_t>(c)];
    below -= bits;
    shown[static_cast<std::size_t>(c)] = Widen(byte >> below & ((1 << bits) - 1), bits);
  }
  return shown;
}

// Floyd-Steinberg as bmp2hex documents it, written plainly over the whole
// picture: errors in sixteenths rounded half up when added, the nearest shown
// level (the darker on a tie), serpentine rows.
std::string Dithered(const BgrPicture& picture, int code) {
  const int width = picture.width;
  const int height = picture.height;
  std::vector<std::array<int, 3>> carried(static_cast<std::size_t>(width * height));
  std::string bytes(static_cast<std::size_t>(width * height), '\0');
  for (int y = 0; y < height; ++y) {
    const bool leftToRight = y % 2 == 0;
    for (int i = 0; i < width; ++i) {
      const int x = leftToRight ? i : width - 1 - i;
      const int ahead = leftToRight ? 1 : -1;
      const Bgr p = picture.At(x, y);
      const int channels[3] = {p.blue, p.green, p.red};
      int byte = 0;
      int below = 8;
      for (int c = 0; c < 3; ++c) {
        const int bits = kSplits[static_cast<std::size_t>(code)][static_cast<std::size_t>(c)];
        below -= bits;
        const int carry =
            carried[static_cast<std::size_t>(y * width + x)][static_cast<std::size_t>(c)];
        const int wanted =
            std::clamp(channels[c] + static_cast<int>(std::floor((carry + 8) / 16.0)), 0, 255);
        int best = 0;
        for (int level = 1; level < 1 << bits; ++level) {
          if (std::abs(Widen(level, bits) - wanted) < std::abs(Widen(best, bits) - wanted))
            best = level;
        }
        byte |= best << below;
        const int error = wanted - Widen(best, bits);
        const auto spread = [&](int dx, int dy, int sixteenths) {
          const int tx = x + dx;
          const int ty = y + dy;
          if (tx < 0 || tx >= width || ty >= height) return;
          carried[static_cast<std::size_t>(ty * width + tx)][static_cast<std::size_t>(c)] +=
              error * sixteenths;
        };
        spread(ahead, 0, 7);
        spread(-ahead, 1, 3);
        spread(0, 1, 5);
        spread(ahead, 1, 1);
      }
      bytes[static_cast<std::size_t>(y * width + x)] = static_cast<char>(byte);
    }
  }
  return bytes;
}

// Smooth shades: blue across, green down, red along the diagonal.
BgrPicture Gradient(int width, int height) {
  BgrPicture picture{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      picture.pixels.push_back(
          {static_cast<std::uint8_t>(255 * x / std::max(width - 1, 1)),
           static_cast<std::uint8_t>(255 * y / std::max(height - 1, 1)),
           static_cast<std::uint8_t>(255 * (x + y) / std::max(width + height - 2, 1))});
    }
  }
  return picture;
}

TEST_F(Bmp2hexTest, RawAndCForWidthsOneToFiveInBothRowOrders) {
  // Every C output goes into one program that writes each array's bytes
  // after checking its size against its macros; built as C and as C++, it
  // must give what raw gives.
  std::string program = "#include <stdio.h>\n";
  std::string body;
  std::string expected;
  for (int width = 1; width <= 5; ++width) {
    for (RowOrder order : {RowOrder::BottomUp, RowOrder::TopDown}) {
      const BgrPicture picture = testing_support::PatternPicture(width, 3);
      const fs::path path = Picture("p.bmp", picture, order);
      for (int code = 1; code <= 3; ++code) {
        std::string symbol = "p";
        symbol +=
            std::to_string(width) + (order == RowOrder::TopDown ? "t" : "b") + std::to_string(code);
        SCOPED_TRACE(symbol);
        RunResult run = Bmp2hex({"-f", "raw", "-l", std::to_string(code), path.string()});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, Packed(picture, code));
        expected += run.out;

        const fs::path header = dir_ / (symbol + ".h");
        run = Bmp2hex({"-f", "c", "--symbol", symbol, "-l", std::to_string(code), "-o",
                       header.string(), path.string()});
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string text = ReadAll(header);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 18 + 3) << text;
        EXPECT_EQ(text.find('\r'), std::string::npos);
        std::string macro = symbol;
        std::ranges::transform(macro, macro.begin(), [](char c) {
          return c == 'p' ? 'P' : c == 't' ? 'T' : c == 'b' ? 'B' : c;
        });
        program += "#define " + macro + "_IMPLEMENTATION\n#include \"";
        program += header.filename().string() + "\"\n";
        body += "  if (sizeof ";
        body += symbol + " != " + std::to_string(width * 3) + " || " + macro +
                "_WIDTH != " + std::to_string(width) + " || " + macro +
                "_HEIGHT != 3) return 1;\n" + "  fwrite(" + symbol + ", 1, sizeof " + symbol +
                ", stdout);\n";
      }
    }
  }
  ExpectCProgramWrites(program + "int main(void) {\n" + body + "  return 0;\n}\n", expected);
}

TEST_F(Bmp2hexTest, CArrayIsNamedFromTheFileAndAnyNameStaysInsideItsComment) {
  const BgrPicture pixel{1, 1, {{0xFF, 0xFF, 0xFF}}};
  const std::pair<const char*, const char*> names[] = {
      {"logo-2.bmp", "const uint8_t logo_2[LOGO_2_HEIGHT * LOGO_2_WIDTH] = {\n    0xFF, \n};\n"},
      {"2 logos.bmp", "const uint8_t _2_logos[_2_LOGOS_HEIGHT * _2_LOGOS_WIDTH] = {"},
      {"int.bmp", "const uint8_t int_[INT__HEIGHT * INT__WIDTH] = {"},
  };
  for (const auto& [file, declaration] : names) {
    SCOPED_TRACE(file);
    const RunResult run = Bmp2hex({"-f", "c", Picture(file, pixel, RowOrder::BottomUp).string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(declaration), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("#include <stdint.h>\n"), std::string::npos) << run.out;
  }

  const fs::path header = dir_ / "odd.h";
  const RunResult run = Bmp2hex({"-f", "c", "--name", "a */ b /* c ?\?/\nd", "-o", header.string(),
                                 Picture("odd.bmp", pixel, RowOrder::BottomUp).string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Run("gcc", {"-std=c99", "-Wall", "-Wextra", "-pedantic", "-Werror", "-fsyntax-only",
                        "-x", "c", header.string()})
                .status,
            0)
      << ReadAll(header);
}

TEST_F(Bmp2hexTest, PreviewShowsEveryByteWidenedBackForEveryLayout) {
  BgrPicture picture = testing_support::PatternPicture(16, 16);
  picture.pixels[0] = {0xFF, 0xFF, 0xFF};
  picture.pixels[1] = {0x00, 0x00, 0x00};
  const fs::path input = Picture("p.bmp", picture, RowOrder::BottomUp);
  for (int code = 1; code <= 3; ++code) {
    SCOPED_TRACE(code);
    const fs::path raw = dir_ / "p.bin";
    const RunResult run = Bmp2hex(
        {"-f", "raw", "-l", std::to_string(code), "-o", raw.string(), "--preview", input.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const QImage preview(QString::fromStdString((dir_ / "p.preview.png").string()));
    ASSERT_EQ(preview.width(), 16);
    ASSERT_EQ(preview.height(), 16);
    const std::string bytes = ReadAll(raw);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const auto byte = static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(y * 16 + x)]);
        const std::array<int, 3> shown = Shown(byte, code);
        const QRgb pixel = preview.pixel(x, y);
        ASSERT_EQ((std::array<int, 3>{qBlue(pixel), qGreen(pixel), qRed(pixel)}), shown)
            << "pixel " << x << ", " << y << " byte " << int{byte};
      }
    }
    EXPECT_EQ(preview.pixel(0, 0), qRgb(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(preview.pixel(1, 0), qRgb(0, 0, 0));
  }
}

TEST_F(Bmp2hexTest, DitherMatchesAPlainFloydSteinberg) {
  struct Case {
    int width, height, code;
  };
  const Case cases[] = {{1, 1, 3},  {1, 7, 1},   {7, 1, 2}, {5, 4, 3},
                        {16, 9, 1}, {33, 17, 2}, {64, 3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " layout " +
                 std::to_string(c.code));
    const BgrPicture picture = Gradient(c.width, c.height);
    const fs::path input = Picture("g.bmp", picture, RowOrder::BottomUp);
    const RunResult run =
        Bmp2hex({"--dither", "-f", "raw", "-l", std::to_string(c.code), input.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, Dithered(picture, c.code));
  }
  // A gradient dithered differs from its plain packing, which stays the
  // output without --dither.
  const BgrPicture picture = Gradient(64, 3);
  const fs::path input = Picture("g.bmp", picture, RowOrder::BottomUp);
  EXPECT_NE(Dithered(picture, 3), Packed(picture, 3));
  EXPECT_EQ(Bmp2hex({"-f", "raw", input.string()}).out, Packed(picture, 3));
}

TEST_F(Bmp2hexTest, OutputDirIsCreatedAndHoldsEveryOutputWithItsPreview) {
  const BgrPicture picture = testing_support::PatternPicture(4, 2);
  const fs::path a = Picture("a.bmp", picture, RowOrder::BottomUp);
  const fs::path b = Picture("b.x.bmp", picture, RowOrder::TopDown);
  const fs::path out = dir_ / "new" / "folder";
  const RunResult run =
      Bmp2hex({"-d", out.string(), "-f", "raw", "--prev", a.string(), b.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadAll(out / "a.bin"), Packed(picture, 3));
  EXPECT_EQ(ReadAll(out / "b.x.bin"), Packed(picture, 3));
  EXPECT_FALSE(QImage(QString::fromStdString((out / "a.preview.png").string())).isNull());
  EXPECT_FALSE(QImage(QString::fromStdString((out / "b.x.preview.png").string())).isNull());

  WriteAll(dir_ / "file", "in the way");
  const RunResult blocked = Bmp2hex({"-d", (dir_ / "file" / "sub").string(), a.string()});
  EXPECT_EQ(blocked.status, 1);
  EXPECT_NE(blocked.err.find("cannot create the folder"), std::string::npos) << blocked.err;
}

TEST_F(Bmp2hexTest, FailedInputsLeaveNoOutputInAnyFormat) {
  const fs::path bad = dir_ / "bad.bmp";
  WriteAll(bad, "BM but nothing more");
  const fs::path empty = dir_ / "empty.bmp";
  WriteAll(empty, "");
  for (const char* format : {"listing", "c", "raw"}) {
    SCOPED_TRACE(format);
    const RunResult run = Bmp2hex({"-f", format, "-o", (dir_ / "out").string(),
                                   "--preview=" + (dir_ / "p.png").string(), bad.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("bmp2hex: " + bad.string() + ": "), std::string::npos) << run.err;
  }
  // An empty file is a picture of no pixels: an empty listing or raw file,
  // but no C array, which cannot be empty.
  RunResult run = Bmp2hex({"-f", "c", "-o", (dir_ / "out").string(), empty.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("a C array cannot be"), std::string::npos) << run.err;
  EXPECT_EQ(dir_.Entries(), (std::vector<std::string>{"bad.bmp", "empty.bmp"}));
  run = Bmp2hex({"-f", "raw", empty.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
}

TEST_F(Bmp2hexTest, BatchesReportInInputOrderAtAnyNumberOfJobs) {
  const BgrPicture picture = testing_support::PatternPicture(3, 2);
  std::vector<std::string> arguments;
  for (const char* name : {"one", "two", "three", "four", "five"}) {
    arguments.push_back(Picture(std::string(name) + ".bmp", picture, RowOrder::BottomUp).string());
  }
  WriteAll(dir_ / "bad.bmp", "BM");
  arguments.insert(arguments.begin() + 2, (dir_ / "bad.bmp").string());
  arguments.insert(arguments.begin() + 4, (dir_ / "missing.bmp").string());
  const fs::path out = dir_ / "out";

  std::string expected;
  for (const std::string& input : arguments) {
    if (input.ends_with("bad.bmp") || input.ends_with("missing.bmp")) {
      expected += "bmp2hex: " + input + ": ";
    } else {
      expected += input + " -> " + (out / fs::path(input).stem()).string() + ".txt, 3 x 2";
    }
    expected += "\n";
  }
  for (const char* jobs : {"1", "3"}) {
    SCOPED_TRACE(jobs);
    std::vector<std::string> command{"-v", "-j", jobs, "-d", out.string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const RunResult run = Bmp2hex(command);
    EXPECT_EQ(run.status, 1);
    // Each failure's reason follows its prefix; the rest is compared whole.
    std::string seen;
    std::size_t at = 0;
    for (std::size_t end; (end = run.err.find('\n', at)) != std::string::npos; at = end + 1) {
      const std::string line = run.err.substr(at, end - at);
      seen +=
          (line.starts_with("bmp2hex: ") ? line.substr(0, line.find(": ", 9) + 2) : line) + "\n";
    }
    EXPECT_EQ(seen, expected) << run.err;
    EXPECT_TRUE(fs::exists(out / "one.txt"));
    EXPECT_TRUE(fs::exists(out / "five.txt"));
    EXPECT_FALSE(fs::exists(out / "bad.txt"));
    fs::remove_all(out);
  }

  const RunResult quiet = Bmp2hex({"-q", "-d", out.string(), arguments[0], arguments[1]});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");
}

// A pseudo-terminal for a child's standard error: what the child writes to
// it is read back once the child is done.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) {
      slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    }
  }
  ~PseudoTerminal() {
    CloseSlave();
    if (master_ >= 0) ::close(master_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool Open() const { return slave_ >= 0; }
  // In the child: standard error becomes the terminal.
  bool TakeAsStandardError() const { return ::dup2(slave_, STDERR_FILENO) == STDERR_FILENO; }

  // Everything written to the terminal, once no one else holds it open.
  std::string Written() {
    CloseSlave();
    std::string text;
    char buffer[256];
    ssize_t got;
    while ((got = ::read(master_, buffer, sizeof buffer)) > 0) {
      text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
  }

 private:
  void CloseSlave() {
    if (slave_ >= 0) ::close(slave_);
    slave_ = -1;
  }

  int master_ = -1;
  int slave_ = -1;
};

// A batch held up past a second by an input that is a named pipe, fed only
// 1.2 s after it is opened, shows how far it has come on a terminal; it shows nothing with
// -q or when standard error is not a terminal.
TEST_F(Bmp2hexTest, ProgressLineOnATerminalForABatchPastASecond) {
  const BgrPicture picture = testing_support::PatternPicture(3, 2);
  const std::string first = Picture("first.bmp", picture, RowOrder::BottomUp).string();
  const std::string last = Picture("last.bmp", picture, RowOrder::BottomUp).string();
  const fs::path slow = dir_ / "slow.bmp";
  const std::vector<std::uint8_t> slowBytes = testing_support::Encode24BitBmp(picture);

  struct Case {
    const char* what;
    bool terminal;
    const char* quiet;
    bool shown;
  };
  const Case cases[] = {
      {"terminal", true, nullptr, true},
      {"terminal, -q", true, "-q", false},
      {"a file", false, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PseudoTerminal terminal;
    if (!terminal.Open()) GTEST_SKIP() << "no pseudo-terminal can be opened here";
    ASSERT_EQ(::mkfifo(slow.c_str(), 0600), 0);
    // The pipe is fed 1.2 s after bmp2hex opens it, however late it starts;
    // a bmp2hex that never opens it is given up on after 10 s.
    std::thread feeder([&slow, &slowBytes] {
      int fd = -1;
      for (int tries = 0; fd < 0 && tries < 1000; ++tries) {
        fd = ::open(slow.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      if (fd < 0) return;
      ::fcntl(fd, F_SETFL, 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1200));
      EXPECT_EQ(::write(fd, slowBytes.data(), slowBytes.size()),
                static_cast<ssize_t>(slowBytes.size()));
      ::close(fd);
    });
    std::vector<std::string> command{"-j", "1", "-f", "raw", "-d", (dir_ / "out").string()};
    if (c.quiet != nullptr) command.push_back(c.quiet);
    command.insert(command.end(), {first, slow.string(), last});
    const RunResult run = Bmp2hex(command, "/dev/null",
                                  [&] { return !c.terminal || terminal.TakeAsStandardError(); });
    feeder.join();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string shown = terminal.Written();
    if (c.shown) {
      // Shown while the pipe holds the batch up; how many later counts show
      // depends on how soon the rest finish. Cleared away at the end.
      EXPECT_TRUE(shown.starts_with("\rbmp2hex: 1 of 3 converted\r")) << shown;
      EXPECT_TRUE(shown.ends_with("\r" + std::string(25, ' ') + "\r")) << shown;
    } else {
      EXPECT_EQ(shown, "");
    }
    EXPECT_EQ(ReadAll(dir_ / "out" / "slow.bin"), Packed(picture, 3));
    fs::remove_all(dir_ / "out");
    fs::remove(slow);
  }
}

TEST_F(Bmp2hexTest, AbbreviatedOptionsAndTheVersion) {
  const BgrPicture picture = testing_support::PatternPicture(2, 2);
  const fs::path input = Picture("p.bmp", picture, RowOrder::BottomUp);
  RunResult run = Bmp2hex({"--form=raw", "--lay", "233", input.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, Packed(picture, 1));
  run = Bmp2hex({"--outp", "x", input.string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("ambiguous"), std::string::npos) << run.err;

  run = Bmp2hex({"--vers"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.rfind("bmp2hex (Vemro-Bitmap Converter) ", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("\nCopyright (C) "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" the Vemro-Bitmap Converter developers"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nLicense MIT"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("NO WARRANTY"), std::string::npos) << run.out;
}

// Whatever fails (an output folder that cannot be made, a current folder
// deleted under the run, standard output that cannot be written), bmp2hex says
// why and exits with status 1; it is never ended by an exception.
TEST_F(Bmp2hexTest, EveryFailureEndsWithAReasonAndStatusOne) {
  const fs::path input =
      Picture("p.bmp", testing_support::PatternPicture(3, 2), RowOrder::BottomUp);
  fs::create_symlink("nowhere", dir_ / "dangling");
  const fs::path gone = dir_ / "gone";
  // In the child: the current folder is one that has been deleted.
  const auto inDeletedFolder = [gone] {
    return fs::create_directory(gone) && ::chdir(gone.c_str()) == 0 && ::rmdir(gone.c_str()) == 0;
  };
  const auto toFullDevice = [] {
    const int full = ::open("/dev/full", O_WRONLY);
    return full >= 0 && ::dup2(full, STDOUT_FILENO) == STDOUT_FILENO;
  };
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::function<bool()> inChild;
    std::string message;  // its start, up to the system's reason
  } cases[] = {
      {"an output folder that is a dangling link",
       {"-d", (dir_ / "dangling").string(), input.string()},
       {},
       "bmp2hex: " + (dir_ / "dangling").string() + ": cannot create the folder: " +
           (dir_ / "dangling").string() + " is a symbolic link to nowhere, which does not exist\n"},
      {"a relative input in a deleted folder",
       {"p.bmp"},
       inDeletedFolder,
       "bmp2hex: p.bmp: cannot read it: "},
      {"relative outputs in a deleted folder",
       {"-o", "out.txt", "--preview=out.png", input.string()},
       inDeletedFolder,
       "bmp2hex: " + input.string() + ": cannot create out.txt: "},
      {"help to a full device",
       {"--help"},
       toFullDevice,
       "bmp2hex: cannot write standard output: No space left on device\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult run = Bmp2hex(c.arguments, "/dev/null", c.inChild);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

}  // namespace
}  // namespace cli_test
