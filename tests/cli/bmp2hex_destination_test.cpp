// Runs the built bmp2hex with outputs named in other ways than a plain file:
// the process's own descriptors, and one file under two names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bmp2hex_runner.h"
#include "support/bgr_picture.h"
#include "support/scratch_dir.h"

namespace cli_test {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::RowOrder;
using testing_support::WriteAll;

// An output that names one of the process's descriptors is written to that
// descriptor as the shell set it up: appended where it appends, after what
// the shell wrote before, into a pipe. The file behind it is never replaced.
TEST_F(Bmp2hexTest, AnOutputNamingADescriptorIsWrittenToTheDescriptor) {
  const fs::path input =
      Picture("p.bmp", testing_support::PatternPicture(30, 7), RowOrder::BottomUp);
  const std::string listing = Bmp2hex({input.string()}).out;
  ASSERT_FALSE(listing.empty());
  // $1 is bmp2hex, $2 the picture, $3 the file looked at afterwards.
  const struct {
    const char* script;
    std::string expected;
  } cases[] = {
      {R"(echo precious > "$3"; "$1" -o /dev/stdout "$2" >> "$3")", "precious\n" + listing},
      {R"({ echo head; "$1" -o /dev/stdout "$2"; echo tail; } > "$3")",
       "head\n" + listing + "tail\n"},
      {R"(echo precious > "$3"; "$1" -o /dev/stderr "$2" 2>> "$3")", "precious\n" + listing},
      {R"(echo precious > "$3"; "$1" -o /dev/fd/3 "$2" 3>> "$3")", "precious\n" + listing},
      {R"(echo precious > "$3"; "$1" -o /proc/self/fd/1 "$2" >> "$3")", "precious\n" + listing},
      {R"(echo precious > "$3"; "$1" -o "$3" "$2" >> "$3")", "precious\n" + listing},
      {R"("$1" -o /dev/stdout "$2" | cat > "$3")", listing},
  };
  const fs::path file = dir_ / "log.txt";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const RunResult run =
        Run("sh", {"-c", c.script, "sh", BMP2HEX_PATH, input.string(), file.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(ReadAll(file) == c.expected) << ReadAll(file).substr(0, 200);
    fs::remove(file);
  }
}

// Outputs are told apart as files, not by their names: an output and its
// preview that are one file under two names, or an output that a link in
// the output folder makes another input's output, are refused with the
// reason instead of being written as a mix.
TEST_F(Bmp2hexTest, OneFileUnderTwoNamesIsRefusedNotWrittenTwice) {
  const fs::path a = Picture("a.bmp", testing_support::PatternPicture(5, 3), RowOrder::BottomUp);
  const fs::path b = Picture("b.bmp", testing_support::PatternPicture(4, 2), RowOrder::TopDown);
  const fs::path out = dir_ / "out.txt";
  const fs::path folder = dir_ / "folder";
  fs::create_directory(folder);
  fs::create_symlink("b.txt", folder / "a.txt");
  fs::create_symlink("a.txt", folder / "a.preview.png");
  fs::create_symlink("out.txt", dir_ / "linked.png");
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::string reason;
  } cases[] = {
      {"a hard link as the preview",
       {"-o", out.string(), "--preview=" + (dir_ / "hard.png").string(), a.string()},
       "bmp2hex: " + a.string() + ": its preview " + (dir_ / "hard.png").string() +
           " and its output " + out.string() + " are one file"},
      {"a symbolic link as the preview",
       {"-o", out.string(), "--preview=" + (dir_ / "linked.png").string(), a.string()},
       "bmp2hex: " + a.string() + ": its preview " + (dir_ / "linked.png").string() +
           " and its output " + out.string() + " are one file"},
      {"a link in the output folder from the preview to the output",
       {"-d", folder.string(), "--preview", a.string()},
       "bmp2hex: " + a.string() + ": its preview " + (folder / "a.preview.png").string() +
           " and its output " + (folder / "a.txt").string() + " are one file"},
      {"the palette as the output, through a hard link",
       {"-l", "i2", "-o", out.string(), "--palette", (dir_ / "hard.png").string(), a.string()},
       "bmp2hex: " + a.string() + ": its palette " + (dir_ / "hard.png").string() +
           " and its output " + out.string() + " are one file"},
      {"the palette as the input",
       {"-l", "i2", "-o", out.string(), "--palette", a.string(), a.string()},
       "bmp2hex: " + a.string() + ": the output " + a.string() + " is the input " + a.string() +
           "; it is left as it is"},
      {"a link in the output folder to another input's output",
       {"-d", folder.string(), a.string(), b.string()},
       "bmp2hex: " + b.string() + ": its output would replace " + (folder / "b.txt").string() +
           ", the output of " + a.string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(out, "the old listing\r\n");
    fs::create_hard_link(out, dir_ / "hard.png");
    fs::remove(folder / "b.txt");
    const RunResult run = Bmp2hex(c.arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.reason + "\n"), std::string::npos) << run.err;
    EXPECT_EQ(ReadAll(out), "the old listing\r\n");
    fs::remove(dir_ / "hard.png");
  }
  // In the last case the input given first was converted, through the link.
  EXPECT_EQ(ReadAll(folder / "b.txt"), Bmp2hex({a.string()}).out);
}

}  // namespace
}  // namespace cli_test
