// What bmp2hex makes of a command line that leaves things out or gets them
// wrong: no input named, no format given, a terminal to write to, a picture's
// transparency, a misspelt option.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bmp2hex_runner.h"
#include "support/bgr_picture.h"

namespace cli_test {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::RowOrder;

const fs::path kPictures = fs::path(BMPCONV_TESTDATA_DIR) / "png_jpeg";
const fs::path kOpaqueRgba = fs::path(BMPCONV_TESTDATA_DIR) / "c_arrays" / "opaque_rgba.png";

// Which standard streams a run gets a pseudo-terminal for.
struct OnTerminal {
  bool input = false;
  bool output = false;
};

// A pseudo-terminal whose far end is held open here as well, so that it
// outlives a program writing to it and what reached it can still be read.
class PseudoTerminal {
 public:
  PseudoTerminal() : master_(::posix_openpt(O_RDWR | O_NOCTTY)) {
    EXPECT_GE(master_, 0) << std::strerror(errno);
    EXPECT_EQ(::grantpt(master_), 0);
    EXPECT_EQ(::unlockpt(master_), 0);
    name_ = ::ptsname(master_);
    held_ = ::open(name_.c_str(), O_RDWR | O_NOCTTY);
    EXPECT_GE(held_, 0) << name_;
    ::fcntl(master_, F_SETFL, O_NONBLOCK);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  ~PseudoTerminal() {
    ::close(held_);
    ::close(master_);
  }

  const std::string& Name() const { return name_; }

  // What reached the terminal since the last call.
  std::string Drain() const {
    std::string bytes;
    char buffer[4096];
    for (ssize_t got; (got = ::read(master_, buffer, sizeof buffer)) > 0;)
      bytes.append(buffer, static_cast<std::size_t>(got));
    return bytes;
  }

 private:
  int master_;
  int held_ = -1;
  std::string name_;
};

class Bmp2hexForgiving : public Bmp2hexTest {
 protected:
  // Runs bmp2hex with the streams `terminal` names on a pseudo-terminal
  // (standard input otherwise from `input`, standard output otherwise to a
  // file); `out` is what reached the terminal or the file.
  RunResult OnPseudoTerminal(const std::vector<std::string>& arguments, OnTerminal terminal,
                             const fs::path& input = "/dev/null") const {
    const PseudoTerminal pseudoTerminal;
    const std::string& name = pseudoTerminal.Name();
    const fs::path out = dir_ / ".stdout";
    const fs::path err = dir_ / ".stderr";
    const pid_t child = ::fork();
    if (child == 0) {
      const int slave = ::open(name.c_str(), O_RDWR | O_NOCTTY);
      const int in = terminal.input ? slave : ::open(input.c_str(), O_RDONLY);
      const int file = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (slave < 0 || in < 0 || file < 0 || ::dup2(in, STDIN_FILENO) < 0 ||
          ::dup2(terminal.output ? slave : file, STDOUT_FILENO) < 0 ||
          std::freopen(err.c_str(), "wb", stderr) == nullptr) {
        ::_exit(126);
      }
      Exec(BMP2HEX_PATH, arguments);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    RunResult result{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
                     terminal.output ? "" : ReadAll(out), ReadAll(err)};
    if (terminal.output) result.out = pseudoTerminal.Drain();
    fs::remove(out);
    fs::remove(err);
    return result;
  }

  fs::path Small() const {
    return Picture("logo.bmp", testing_support::PatternPicture(5, 3), RowOrder::BottomUp);
  }
};

// Without an input named, standard input is read when it is not a terminal,
// as if "-" had been given; on a terminal (a person typing) it is not.
TEST_F(Bmp2hexForgiving, StandardInputIsReadWhenNoInputIsNamed) {
  const fs::path picture = Small();
  const std::vector<std::vector<std::string>> commands = {
      {}, {"-f", "c"}, {"-f", "raw", "-l", "1"}};
  for (const std::vector<std::string>& options : commands) {
    SCOPED_TRACE(::testing::PrintToString(options));
    std::vector<std::string> withDash = options;
    withDash.emplace_back("-");
    const RunResult expected = Bmp2hex(withDash, picture);
    ASSERT_EQ(expected.status, 0) << expected.err;
    const RunResult run = Bmp2hex(options, picture);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expected.out);
  }
  // Through a pipe, as a shell makes one.
  const RunResult piped = Run("bash", {"-c", "cat '" + picture.string() + "' | " BMP2HEX_PATH});
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out.rfind("BMP File Name = -\r\nBMP File Size = 5 x 3\r\n", 0), 0u) << piped.out;

  RunResult run = OnPseudoTerminal({"-f", "c"}, {.input = true});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("no input file given"), std::string::npos) << run.err;
  // -d names its outputs after inputs, which standard input has none of.
  run = Bmp2hex({"-d", (dir_ / "out").string()}, picture);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("no input file given"), std::string::npos) << run.err;
}

// Without -f, the output's extension picks the format, in any case; -f wins
// over it, and -d and standard output keep the default.
TEST_F(Bmp2hexForgiving, TheOutputsExtensionPicksTheFormatUnlessFIsGiven) {
  const fs::path picture = Small();
  const auto written = [&](const std::vector<std::string>& options) {
    const fs::path file = dir_ / "expected";
    std::vector<std::string> arguments = options;
    arguments.insert(arguments.end(), {"-o", file.string(), picture.string()});
    const RunResult run = Bmp2hex(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    return ReadAll(file);
  };
  const std::string listing = written({"-f", "listing"});
  const std::string c = written({"-f", "c"});
  const std::string raw = written({"-f", "raw"});
  ASSERT_NE(listing, c);
  ASSERT_NE(c, raw);
  struct Case {
    std::vector<std::string> options;
    std::string output;  // -o's file name
    const std::string* format;
  };
  const Case cases[] = {
      {{}, "logo.h", &c},
      {{}, "logo.c", &c},
      {{}, "LOGO.H", &c},
      {{}, "logo.bin", &raw},
      {{}, "logo.Raw", &raw},
      {{}, "logo.txt", &listing},
      {{}, "logo", &listing},
      {{}, "logo.h.txt", &listing},
      {{}, "logo.hex", &listing},
      {{"-f", "listing"}, "logo.h", &listing},
      {{"-f", "raw"}, "logo.c", &raw},
      {{"-f", "c"}, "logo.bin", &c},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::PrintToString(k.options) + " " + k.output);
    const std::string& expected = *k.format;
    const fs::path file = dir_ / k.output;
    std::vector<std::string> arguments = k.options;
    arguments.insert(arguments.end(), {"-o", file.string(), picture.string()});
    const RunResult run = Bmp2hex(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(ReadAll(file) == expected) << ReadAll(file);
    fs::remove(file);
  }
  // --symbol is for C sources; a .h output makes one.
  RunResult run = Bmp2hex({"--symbol", "s", "-o", (dir_ / "s.h").string(), picture.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(ReadAll(dir_ / "s.h").find("const uint8_t s["), std::string::npos);

  run = Bmp2hex({"-d", (dir_ / "out").string(), picture.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadAll(dir_ / "out" / "logo.txt"), listing);
}

// Raw bytes would garble a terminal: they are refused there with a hint, as
// compressors refuse, and written to a file or a pipe as asked.
TEST_F(Bmp2hexForgiving, BinaryOutputIsRefusedOnATerminal) {
  const fs::path picture = Small();
  const std::vector<std::vector<std::string>> refused = {
      {"-f", "raw"}, {"-f", "raw", "-o", "-"}, {"-f", "raw", "-o", "/dev/stdout"}};
  for (std::vector<std::string> arguments : refused) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    arguments.push_back(picture.string());
    const RunResult run = OnPseudoTerminal(arguments, {.output = true});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "") << "bytes reached the terminal";
    EXPECT_NE(run.err.find("give -o FILE, or send them through a pipe"), std::string::npos)
        << run.err;
  }
  // Text is fine on a terminal; raw bytes are fine into a file (picked by
  // its extension) while standard output is a terminal, and into a pipe.
  RunResult run = OnPseudoTerminal({picture.string()}, {.output = true});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("BMP File Size = 5 x 3"), std::string::npos) << run.out;
  run = OnPseudoTerminal({"-f", "c", picture.string()}, {.output = true});
  EXPECT_EQ(run.status, 0) << run.err;
  run = OnPseudoTerminal({"-o", (dir_ / "logo.bin").string(), picture.string()}, {.output = true});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(fs::file_size(dir_ / "logo.bin"), 15u);
  run = OnPseudoTerminal({"-f", "raw", picture.string()}, {});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.size(), 15u);
}

// A terminal named as the file to write (-o /dev/tty, a pseudo-terminal)
// gets no binary bytes either, nor a preview or a palette; text it takes.
TEST_F(Bmp2hexForgiving, BinaryOutputIsRefusedOnATerminalNamedAsAFile) {
  const fs::path picture = Small();
  const PseudoTerminal pseudoTerminal;
  const std::string& terminal = pseudoTerminal.Name();
  const struct {
    std::vector<std::string> arguments;
    const char* reason;
  } refused[] = {
      {{"-f", "raw", "-o", terminal}, "--format raw writes bytes a terminal cannot show"},
      {{"-f", "pbm", "-l", "mono", "-o", terminal}, "--format pbm writes bytes"},
      {{"-o", (dir_ / "logo.txt").string(), "--preview=" + terminal}, "--preview writes a PNG"},
      {{"-f", "raw", "-l", "i4", "-o", (dir_ / "logo.bin").string(), "--palette", terminal},
       "--palette writes the palette's bytes"},
  };
  for (const auto& [arguments, reason] : refused) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    std::vector<std::string> withInput = arguments;
    withInput.push_back(picture.string());
    const RunResult run = Bmp2hex(withInput);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
    EXPECT_EQ(pseudoTerminal.Drain(), "") << "bytes reached the terminal";
  }
  const RunResult text = Bmp2hex({"-f", "c", "-o", terminal, picture.string()});
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_NE(pseudoTerminal.Drain().find("LOGO_WIDTH 5"), std::string::npos);
}

// A picture with pixels that are not opaque, packed without --background by
// a format without alpha, gets one note naming it and the option; the
// output is the same as without the note.
TEST_F(Bmp2hexForgiving, DroppedTransparencyGetsOneNoteUnlessQuiet) {
  const std::string rgba = (kPictures / "rgba.png").string();
  const std::string note =
      "bmp2hex: " + rgba +
      ": note: transparent pixels were packed as opaque; give --background RRGGBB to lay them "
      "over a colour\n";
  const RunResult quiet = Bmp2hex({"-q", rgba});
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_EQ(quiet.err, "");
  struct Case {
    std::vector<std::string> arguments;
    bool noted;
  };
  const Case cases[] = {
      {{rgba}, true},
      {{"-f", "c", "-l", "rgb565", rgba}, true},
      {{"--dither", rgba}, true},
      {{"-l", "i4", rgba}, true},
      {{"-f", "xbm", "--dither=atkinson", rgba}, true},
      {{"-l", "i4", "--background", "000000", rgba}, false},
      {{"-q", "-f", "raw", rgba}, false},
      {{"--background", "000000", rgba}, false},
      {{"-l", "argb8888", rgba}, false},
      {{(kPictures / "rgb8.png").string()}, false},
      {{kOpaqueRgba.string()}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const RunResult run = Bmp2hex(c.arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, c.noted ? note : "");
  }
  EXPECT_EQ(Bmp2hex({rgba}).out, quiet.out) << "the note changed the output";
  EXPECT_EQ(Bmp2hex({"-f", "c", "-l", "i4", rgba}).out,
            Bmp2hex({"-q", "-f", "c", "-l", "i4", rgba}).out)
      << "the note changed the indices or the palette";

  // In a batch, once for each such picture, before what -v says of it.
  const fs::path copy = dir_ / "copy.png";
  fs::copy_file(rgba, copy);
  const RunResult batch =
      Bmp2hex({"-v", "-d", (dir_ / "out").string(), rgba, kOpaqueRgba.string(), copy.string()});
  EXPECT_EQ(batch.status, 0) << batch.err;
  const std::string copyNote = "bmp2hex: " + copy.string() + ": note: transparent pixels";
  EXPECT_EQ(batch.err.find(note + rgba + " -> "), 0u) << batch.err;
  const std::string opaqueLine = '\n' + kOpaqueRgba.string() + " -> ";
  EXPECT_NE(batch.err.find(opaqueLine), std::string::npos) << batch.err;
  EXPECT_NE(batch.err.find(copyNote), std::string::npos) << batch.err;
  EXPECT_EQ(batch.err.find(note, 1), std::string::npos) << "said twice: " << batch.err;
}

// An unknown long option is answered with the nearest one, where one is
// near enough to be meant.
TEST_F(Bmp2hexForgiving, AMisspeltOptionGetsTheNearestSuggested) {
  const fs::path picture = Small();
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--fromat", "c"}, "unknown option '--fromat'; did you mean '--format'?"},
      {{"--formt=c"}, "unknown option '--formt'; did you mean '--format'?"},
      {{"--bakground", "000000"}, "unknown option '--bakground'; did you mean '--background'?"},
      {{"--outptu", "x"}, "unknown option '--outptu'; did you mean '--output'?"},
      {{"--porgmem"}, "unknown option '--porgmem'; did you mean '--progmem'?"},
      {{"--colour", "red"}, "unknown option '--colour'\n"},
      {{"--xyz"}, "unknown option '--xyz'\n"},
  };
  for (const auto& [options, message] : cases) {
    SCOPED_TRACE(::testing::PrintToString(options));
    std::vector<std::string> arguments = options;
    arguments.push_back(picture.string());
    const RunResult run = Bmp2hex(arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("bmp2hex: " + message), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace cli_test
