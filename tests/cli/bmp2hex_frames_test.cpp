// The frames of an animation through the built program: raw bytes against
// ImageMagick's own composition of each frame, the C arrays compiled, the
// listing's blocks, --frame, and a still GIF written as any still picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bmp2hex_runner.h"

namespace cli_test {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::WriteAll;

const fs::path kGifs = fs::path(BMPCONV_TESTDATA_DIR) / "gif";

// A GIF under kGifs by its stem, with the number of frames it holds. The count must match the
// numbered PNGs beside it, since it bounds the loop that reads them.
struct Animation {
  const char* name;
  int frames;
};

const Animation kAnimations[] = {{"im-disposal", 5}, {"im-partial", 3}, {"ff-testsrc", 4}};

fs::path Gif(const char* name) { return kGifs / (std::string(name) + ".gif"); }

// Frames count from 0, as --frame does, so the last of im-partial's three is im-partial-2.png.
fs::path Reference(const char* name, int frame) {
  return kGifs / (std::string(name) + "-" + std::to_string(frame) + ".png");
}

// Transparency over black, in a format of 8 bits a channel: what is
// compared is every colour exactly.
const std::vector<std::string> kExact = {"-l", "rgb888", "--background", "000000"};

// Takes its first list by value, so the caller's list, kExact included, is left as it was. Nested
// calls keep their order from left to right, which is how the input's path ends up last, after the
// options.
std::vector<std::string> With(std::vector<std::string> arguments,
                              const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

TEST_F(Bmp2hexTest, RawGivesEveryFrameAsImageMagickComposesIt) {
  for (const auto& [name, count] : kAnimations) {
    SCOPED_TRACE(name);
    std::string expected;
    for (int frame = 0; frame < count; ++frame) {
      // The reference PNG goes through bmp2hex with the same options as the GIF, so packing is the
      // same on both sides and a difference comes from how the frame was read or composed.
      const RunResult reference =
          Bmp2hex(With({"-f", "raw"}, With(kExact, {Reference(name, frame).string()})));
      // Stops here because the output of a failed run would otherwise become part of what the GIF
      // is held to.
      ASSERT_EQ(reference.status, 0) << reference.err;
      const RunResult one = Bmp2hex(With({"-f", "raw", "--frame", std::to_string(frame)},
                                         With(kExact, {Gif(name).string()})));
      EXPECT_EQ(one.out, reference.out) << "frame " << frame;
      // Raw output has nothing between frames, so the whole animation must equal its frames' bytes
      // end to end.
      expected += reference.out;
    }
    const RunResult all = Bmp2hex(With({"-f", "raw"}, With(kExact, {Gif(name).string()})));
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.out, expected);
    // Through a pipe too.
    const RunResult piped =
        Run("bash", {"-c", "cat '" + Gif(name).string() + "' | '" + BMP2HEX_PATH +
                               "' -f raw -l rgb888 " + "--background 000000 -"});
    EXPECT_EQ(piped.out, expected) << piped.err;
  }
}

// Edits apply to every frame alike.
TEST_F(Bmp2hexTest, EditsApplyToEveryFrame) {
  // The crop is made before the turn, whatever the order given: 9 x 7 pixels are cut out at (1, 2)
  // and then turned to 7 x 9.
  const std::vector<std::string> edits = {"--rotate", "90", "--crop", "1,2,9,7"};
  std::string expected;
  for (int frame = 0; frame < 3; ++frame) {
    expected += Bmp2hex(With({"-f", "raw"},
                             With(kExact, With(edits, {Reference("im-partial", frame).string()}))))
                    .out;
  }
  const RunResult run =
      Bmp2hex(With({"-f", "raw"}, With(kExact, With(edits, {Gif("im-partial").string()}))));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, expected);
  // Three frames of 7 x 9 pixels at 3 bytes each make 567 bytes. This fixes the size by itself,
  // where the comparison above only shows that both sides agree.
  EXPECT_EQ(run.out.size(), 3u * 7 * 9 * 3);
}

TEST_F(Bmp2hexTest, AWebpAnimationGivesItsSourceFrames) {
  const fs::path webp = fs::path(BMPCONV_TESTDATA_DIR) / "webp";
  std::string expected;
  for (int frame = 0; frame < 3; ++frame) {
    expected +=
        Bmp2hex(With({"-f", "raw"},
                     With(kExact, {(webp / ("anim-" + std::to_string(frame) + ".png")).string()})))
            .out;
  }
  const RunResult run = Bmp2hex(With({"-f", "raw"}, With(kExact, {(webp / "anim.webp").string()})));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, expected);
}

TEST_F(Bmp2hexTest, CGivesAnArrayOfFramesThatCompilesToTheRawBytes) {
  const fs::path header = dir_ / "anim.h";
  // rgb565 takes two bytes a pixel, so a row is measured by ANIM_BYTES_PER_ROW and not by the
  // width in pixels.
  ASSERT_EQ(Bmp2hex({"-f", "c", "-l", "rgb565", "--symbol", "anim", "-o", header.string(),
                     Gif("ff-testsrc").string()})
                .status,
            0);
  const std::string source = ReadAll(header);
  EXPECT_NE(source.find("#define ANIM_FRAMES 4\n"), std::string::npos) << source;
  EXPECT_NE(source.find("const uint8_t anim[ANIM_FRAMES][ANIM_HEIGHT * ANIM_BYTES_PER_ROW] = {"),
            std::string::npos)
      << source;
  EXPECT_NE(source.find(": 4 frames of 24 x 16 pixels in rgb565"), std::string::npos) << source;
  // The program sits beside anim.h, so the quoted include finds it without an -I option. The macro
  // has to be defined before the include for the header to see it. The static assertion ties the
  // array's size to the header's own macros.
  WriteAll(
      dir_ / "dump.c",
      "#include <stdio.h>\n#define ANIM_IMPLEMENTATION\n#include \"anim.h\"\n"
      "int main(void) {\n"
      "  _Static_assert(sizeof anim == ANIM_FRAMES * ANIM_HEIGHT * ANIM_BYTES_PER_ROW, \"\");\n"
      "  fwrite(anim, 1, sizeof anim, stdout);\n  return 0;\n}\n");
  const fs::path dump = dir_ / "dump";
  // With -Werror, a mere warning about the generated header fails the test; _Static_assert needs
  // C11.
  const RunResult built = Run("gcc", {"-std=c11", "-Wall", "-Wextra", "-pedantic", "-Werror", "-o",
                                      dump.string(), (dir_ / "dump.c").string()});
  ASSERT_EQ(built.status, 0) << built.err;
  // A C array of arrays has no gaps, so one fwrite gives the frames in order, just as raw output
  // does.
  EXPECT_EQ(Run(dump.string(), {}).out,
            Bmp2hex({"-f", "raw", "-l", "rgb565", Gif("ff-testsrc").string()}).out);
}

TEST_F(Bmp2hexTest, ListingGivesOneBlockAFrameEachNamingItsFrame) {
  const std::string gif = Gif("im-partial").string();
  std::string expected;
  for (int frame = 0; frame < 3; ++frame) {
    std::string block = Bmp2hex({"--frame", std::to_string(frame), gif}).out;
    const std::string nameLine = "BMP File Name = " + gif;
    // A frame picked with --frame is listed without its number. The check also makes sure that the
    // name line opens the block, so its length is the right place for the insertion below.
    ASSERT_EQ(block.rfind(nameLine + "\r\n", 0), 0u) << block;
    block.insert(nameLine.size(), ", frame " + std::to_string(frame) + " of 3");
    // An empty line stands between blocks, with none before the first or after the last.
    expected += (frame > 0 ? "\r\n" : "") + block;
  }
  EXPECT_EQ(Bmp2hex({gif}).out, expected);
}

TEST_F(Bmp2hexTest, AStillGifIsWrittenAsAnyStillPicture) {
  const std::string gif = Gif("im-interlaced").string();
  const RunResult listing = Bmp2hex({gif});
  // The line break directly after the name shows that no frame number was added.
  EXPECT_EQ(listing.out.rfind("BMP File Name = " + gif + "\r\nBMP File Size = 20 x 13\r\n", 0), 0u)
      << listing.out;
  const RunResult c = Bmp2hex({"-f", "c", gif});
  // A single picture gets neither a frame count nor the array's extra dimension.
  EXPECT_EQ(c.out.find("FRAMES"), std::string::npos) << c.out;
  EXPECT_NE(c.out.find("const uint8_t im_interlaced[IM_INTERLACED_HEIGHT * IM_INTERLACED_WIDTH]"),
            std::string::npos)
      << c.out;
  EXPECT_EQ(
      Bmp2hex(With({"-f", "raw"}, With(kExact, {gif}))).out,
      Bmp2hex(With({"-f", "raw"}, With(kExact, {Reference("im-interlaced", 0).string()}))).out);
}

TEST_F(Bmp2hexTest, FramePastTheLastIsRefusedWithTheirCount) {
  const std::pair<std::string, std::string> cases[] = {
      {Gif("im-partial").string(), "--frame 3 is past its frames: it has 3 frames, 0 to 2"},
      {Reference("im-partial", 0).string(),
       "--frame 3 is past its frames: it has 1 frame, number 0"},
  };
  for (const auto& [input, reason] : cases) {
    const RunResult run = Bmp2hex({"--frame", "3", input});
    // Only the picture can tell that frame 3 is too many, so this is status 1; a still PNG counts
    // as one frame.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "bmp2hex: " + input + ": " + reason + "\n");
  }
  // Formats that hold one picture ask for one frame.
  const std::pair<std::vector<std::string>, std::string> single[] = {
      {{"-f", "xbm", "-l", "mono"}, "-f xbm holds one picture"},
      {{"-f", "pbm", "-l", "mono"}, "-f pbm holds one picture"},
      {{"-l", "i4"}, "an indexed format packs one picture"},
  };
  for (const auto& [options, reason] : single) {
    SCOPED_TRACE(reason);
    const RunResult run = Bmp2hex(With(options, {Gif("im-partial").string()}));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(reason + "; pick one of its 3 frames with --frame N"), std::string::npos)
        << run.err;
    // The same options work once a frame is picked, so it was the number of frames that was
    // refused, not the format.
    EXPECT_EQ(Bmp2hex(With(options, {"--frame", "1", Gif("im-partial").string()})).status, 0);
  }
  const RunResult usage = Bmp2hex({"--frame", "-1", Gif("im-partial").string()});
  // A negative number is wrong for any picture, so it is a usage error with status 2.
  EXPECT_EQ(usage.status, 2);
  EXPECT_NE(usage.err.find("--frame takes a frame's number"), std::string::npos) << usage.err;
}

}  // namespace
}  // namespace cli_test
