#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace cli_test {
namespace {

using cli::Options;

TEST(ParseOptions, ValidCommandLines) {
  struct Case {
    std::vector<std::string> arguments;
    int layout;
    std::optional<std::string> output, outputDir, name;
    std::vector<std::string> inputs;
  };
  const Case cases[] = {
      {{"a.bmp"}, 3, {}, {}, {}, {"a.bmp"}},
      {{"-l", "233", "a.bmp"}, 1, {}, {}, {}, {"a.bmp"}},
      {{"-l323", "a.bmp"}, 2, {}, {}, {}, {"a.bmp"}},
      {{"--layout=BGR_233", "a.bmp"}, 1, {}, {}, {}, {"a.bmp"}},
      {{"a.bmp", "--layout", "2"}, 2, {}, {}, {}, {"a.bmp"}},
      {{"-o", "out.txt", "a.bmp"}, 3, "out.txt", {}, {}, {"a.bmp"}},
      {{"--output=-", "a.bmp"}, 3, "-", {}, {}, {"a.bmp"}},
      {{"--name", "logo", "a.bmp"}, 3, {}, {}, "logo", {"a.bmp"}},
      {{"--name=", "a.bmp"}, 3, {}, {}, "", {"a.bmp"}},
      {{"-d", "out", "a.bmp", "b.bmp"}, 3, {}, "out", {}, {"a.bmp", "b.bmp"}},
      {{"--output-dir=out", "-l1", "a.bmp"}, 1, {}, "out", {}, {"a.bmp"}},
      {{"--", "-l.bmp"}, 3, {}, {}, {}, {"-l.bmp"}},
      {{"-"}, 3, {}, {}, {}, {"-"}},
      // Long options shortened to any unambiguous start.
      // An exact name wins over the longer names it starts.
      {{"--lay", "233", "--output=x.txt", "a.bmp"}, 1, "x.txt", {}, {}, {"a.bmp"}},
      {{"--output-d", "out", "--na=n", "a.bmp"}, 3, {}, "out", "n", {"a.bmp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const Options options = cli::ParseOptions(c.arguments);
    EXPECT_EQ(options.action, Options::Action::Convert);
    EXPECT_EQ(options.pixels.format->code, c.layout);
    EXPECT_EQ(options.output, c.output);
    EXPECT_EQ(options.outputDir, c.outputDir);
    EXPECT_EQ(options.headerName, c.name);
    EXPECT_EQ(options.inputs, c.inputs);
  }
}

TEST(ParseOptions, FormatsTreatmentsAndBatchOptions) {
  Options options = cli::ParseOptions({"-f", "c", "--symbol", "logo", "--dith", "-j3", "-v",
                                       "--background=#FF8000", "--preview=p.png", "a.bmp"});
  EXPECT_EQ(options.format->name, "c");
  EXPECT_EQ(options.symbol, "logo");
  EXPECT_EQ(options.dither, cli::Dithering::FloydSteinberg);
  EXPECT_EQ(options.jobs, 3u);
  EXPECT_EQ(options.verbosity, cli::Verbosity::Verbose);
  EXPECT_EQ(options.background, (core::Bgr24{0x00, 0x80, 0xFF}));
  EXPECT_TRUE(options.preview);
  EXPECT_EQ(options.previewFile, "p.png");

  options =
      cli::ParseOptions({"--format=RAW", "-qd", "out", "--prev", "--backg", "00ff7f", "a", "b"});
  EXPECT_EQ(options.format->name, "raw");
  EXPECT_EQ(options.verbosity, cli::Verbosity::Quiet);
  EXPECT_EQ(options.outputDir, "out");
  EXPECT_TRUE(options.preview);
  EXPECT_FALSE(options.previewFile.has_value());
  EXPECT_EQ(options.background, (core::Bgr24{0x7F, 0xFF, 0x00}));
  EXPECT_EQ(options.inputs, (std::vector<std::string>{"a", "b"}));

  options = cli::ParseOptions({"a.bmp"});
  EXPECT_EQ(options.format->name, "listing");
  EXPECT_EQ(options.dither, cli::Dithering::Off);
  EXPECT_FALSE(options.preview);
  EXPECT_FALSE(options.background.has_value());
  EXPECT_EQ(options.jobs, 0u);
  EXPECT_EQ(options.verbosity, cli::Verbosity::Normal);
}

TEST(ParseOptions, WhereTheArrayOfACSourceGoes) {
  Options options = cli::ParseOptions({"-f", "c", "--static", "--progmem", "--align=16", "a.bmp"});
  EXPECT_TRUE(options.cStorage.isStatic);
  EXPECT_TRUE(options.cStorage.progmem);
  EXPECT_EQ(options.cStorage.align, 16u);
  EXPECT_EQ(options.cStorage.section, "");
  options = cli::ParseOptions({"-o", "x.h", "--sect", ".ext_flash-2$", "--align", "4096", "a"});
  EXPECT_EQ(options.cStorage.section, ".ext_flash-2$");
  EXPECT_EQ(options.cStorage.align, 4096u);
  EXPECT_FALSE(options.cStorage.isStatic);
  EXPECT_FALSE(options.cStorage.progmem);
}

// The streams as main finds them: no input named reads a standard input
// that is not a terminal, and binary output to a terminal is refused.
TEST(ParseOptions, WhatTheStandardStreamsDecide) {
  const cli::StandardStreams piped{false, false};
  const cli::StandardStreams typing{true, true};
  EXPECT_EQ(cli::ParseOptions({}, piped).inputs, (std::vector<std::string>{"-"}));
  EXPECT_EQ(cli::ParseOptions({"-f", "c", "-o", "x.h"}, piped).inputs,
            (std::vector<std::string>{"-"}));
  EXPECT_EQ(cli::ParseOptions({"a.bmp"}, piped).inputs, (std::vector<std::string>{"a.bmp"}));
  EXPECT_EQ(cli::ParseOptions({"-f", "raw", "a.bmp"}, piped).format->name, "raw");
  EXPECT_EQ(cli::ParseOptions({"-o", "x.bin", "a.bmp"}, typing).format->name, "raw");
  EXPECT_EQ(cli::ParseOptions({"-f", "c", "a.bmp"}, typing).format->name, "c");
  EXPECT_EQ(cli::ParseOptions({"a.bmp"}, typing).format->name, "listing");
  EXPECT_EQ(cli::ParseOptions({"-f", "xbm", "a.bmp"}, typing).format->name, "xbm");
  EXPECT_EQ(cli::ParseOptions({"-f", "pbm", "a.bmp"}, piped).format->name, "pbm");
  const std::pair<std::vector<std::string>, cli::StandardStreams> refused[] = {
      {{"-f", "raw", "a.bmp"}, typing},
      {{"-f", "raw", "-o", "-", "a.bmp"}, {false, true}},
      {{"-f", "raw", "-o", "/dev/stdout", "a.bmp"}, typing},
      {{"-f", "pbm", "a.bmp"}, typing},
  };
  for (const auto& [arguments, streams] : refused) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    EXPECT_THROW(cli::ParseOptions(arguments, streams), cli::UsageError);
  }
  for (const auto& streams : {piped, typing}) {
    try {
      cli::ParseOptions({"-d", "out"}, streams);
      ADD_FAILURE() << "accepted";
    } catch (const cli::UsageError& error) {
      EXPECT_STREQ(error.what(), "no input file given");
    }
  }
}

// Without -f, -o's extension picks the format, in any case; -f wins.
TEST(ParseOptions, TheOutputsExtensionPicksTheFormat) {
  const std::pair<std::vector<std::string>, std::string_view> cases[] = {
      {{"-o", "logo.h"}, "c"},
      {{"-o", "logo.c"}, "c"},
      {{"-o", "dir.d/LOGO.H"}, "c"},
      {{"-o", "splash.bin"}, "raw"},
      {{"-o", "splash.RAW"}, "raw"},
      {{"-o", "logo.xbm"}, "xbm"},
      {{"-o", "photo.PBM"}, "pbm"},
      {{"-f", "c", "-o", "logo.xbm"}, "c"},
      {{"-o", "logo.txt"}, "listing"},
      {{"-o", "logo"}, "listing"},
      {{"-o", ".h"}, "listing"},
      {{"-o", "logo.hh"}, "listing"},
      {{"-o", "-"}, "listing"},
      {{"-f", "raw", "-o", "logo.h"}, "raw"},
      {{"-o", "logo.h", "-f", "listing"}, "listing"},
      {{"-d", "out"}, "listing"},
  };
  for (const auto& [arguments, format] : cases) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    std::vector<std::string> withInput = arguments;
    withInput.emplace_back("a.bmp");
    EXPECT_EQ(cli::ParseOptions(withInput).format->name, format);
  }
  // A format the extension picks settles the pixels as -f would.
  for (const auto& [file, order] : {std::pair("logo.xbm", core::BitOrder::LsbFirst),
                                    std::pair("logo.pbm", core::BitOrder::MsbFirst)}) {
    SCOPED_TRACE(file);
    const cli::Options options = cli::ParseOptions({"-o", file, "a.bmp"});
    EXPECT_EQ(options.pixels.format, &core::FormatNamed("mono"));
    EXPECT_EQ(options.layout.bitOrder, order);
    EXPECT_TRUE(options.invert);
  }
}

TEST(ParseOptions, PixelFormatsAndTheirByteOrder) {
  struct Case {
    std::vector<std::string> arguments;
    const char* format;
    core::ByteOrder order;
  };
  const Case cases[] = {
      {{"a.bmp"}, "BGR_332", core::ByteOrder::Big},
      {{"-l", "rgb565", "a.bmp"}, "rgb565", core::ByteOrder::Big},
      {{"-l", "rgb565le", "a.bmp"}, "rgb565", core::ByteOrder::Little},
      {{"-l", "RGB565", "--byte-order", "little", "a.bmp"}, "rgb565", core::ByteOrder::Little},
      {{"--byte-order=little", "-l", "bgr565", "a.bmp"}, "bgr565", core::ByteOrder::Little},
      {{"--byte-order=LITTLE", "-l", "argb8888le", "a.bmp"}, "argb8888", core::ByteOrder::Little},
      {{"--byte-order", "big", "-l", "rgb444be", "a.bmp"}, "rgb444", core::ByteOrder::Big},
      // A later --layout replaces the earlier one, and its byte order.
      {{"-l", "rgb565le", "-l", "rgb565", "--byte", "big", "a.bmp"},
       "rgb565",
       core::ByteOrder::Big},
      // A pixel of one byte has no byte order to set.
      {{"-l", "gray8", "--byte-order", "little", "a.bmp"}, "gray8", core::ByteOrder::Big},
      {{"--byte-order", "little", "a.bmp"}, "BGR_332", core::ByteOrder::Big},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const Options options = cli::ParseOptions(c.arguments);
    EXPECT_EQ(options.pixels.format->name, c.format);
    EXPECT_EQ(options.pixels.byteOrder, c.order);
  }
}

TEST(ParseOptions, HelpAndVersionWinOverEverythingElse) {
  EXPECT_EQ(cli::ParseOptions({"--help"}).action, Options::Action::ShowHelp);
  EXPECT_EQ(cli::ParseOptions({"-h", "--bogus"}).action, Options::Action::ShowHelp);
  EXPECT_EQ(cli::ParseOptions({"a.bmp", "--version"}).action, Options::Action::ShowVersion);
}

TEST(ParseOptions, Edits) {
  using edit::Fit;
  struct Case {
    std::vector<std::string> arguments;
    edit::Edits edits;
  };
  const auto edits = [](std::optional<edit::CropBox> crop, std::optional<edit::Rotation> rotation,
                        std::optional<edit::Flip> flip, std::optional<edit::ResizeTo> resize) {
    edit::Edits made;
    made.crop = crop;
    made.rotation = rotation;
    made.flip = flip;
    made.resize = resize;
    return made;
  };
  const Case cases[] = {
      {{"a.bmp"}, {}},
      {{"--crop", "10,20,64,32", "a.bmp"}, edits(edit::CropBox{10, 20, 64, 32}, {}, {}, {})},
      {{"--crop=0,0,1,1", "a.bmp"}, edits(edit::CropBox{0, 0, 1, 1}, {}, {}, {})},
      {{"--rotate", "90", "a.bmp"}, edits({}, edit::Rotation::Quarter, {}, {})},
      {{"--rotate=180", "a.bmp"}, edits({}, edit::Rotation::Half, {}, {})},
      {{"--rot", "270", "a.bmp"}, edits({}, edit::Rotation::ThreeQuarters, {}, {})},
      {{"--flip", "h", "a.bmp"}, edits({}, {}, edit::Flip::Horizontal, {})},
      {{"--flip", "v", "a.bmp"}, edits({}, {}, edit::Flip::Vertical, {})},
      {{"--resize", "128x64", "a.bmp"}, edits({}, {}, {}, edit::ResizeTo{128, 64, Fit::Contain})},
      {{"--fit", "cover", "--resize", "240x240", "a.bmp"},
       edits({}, {}, {}, edit::ResizeTo{240, 240, Fit::Cover})},
      {{"--resize", "16384x16384", "--fit=stretch", "a.bmp"},
       edits({}, {}, {}, edit::ResizeTo{16384, 16384, Fit::Stretch})},
      // Given in any order, made in theirs; the last of an option counts.
      {{"--resize", "1x1", "--flip", "v", "--rotate", "90", "--crop", "1,2,3,4", "--flip", "h",
        "a.bmp"},
       edits(edit::CropBox{1, 2, 3, 4}, edit::Rotation::Quarter, edit::Flip::Horizontal,
             edit::ResizeTo{1, 1, Fit::Contain})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    EXPECT_TRUE(cli::ParseOptions(c.arguments).edits == c.edits);
  }
}

TEST(ParseOptions, UsageErrorsSayWhatIsWrong) {
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{}, "no input file given"},
      {{"-l", "565", "a.bmp"}, "unknown layout '565'"},
      {{"--layout"}, "option '--layout' needs a value"},
      {{"a.bmp", "-o"}, "option '-o' needs a value"},
      {{"--colour", "a.bmp"}, "unknown option '--colour'"},
      {{"-x", "a.bmp"}, "unknown option '-x'"},
      {{"a.bmp", "b.bmp"}, "several inputs need --output-dir DIR"},
      {{"-o", "x.txt", "-d", "out", "a.bmp"}, "--output and --output-dir cannot be used together"},
      {{"-d", "out", "--name", "n", "a.bmp", "b.bmp"},
       "--name can only be given for a single input"},
      {{""}, "an input file name is empty"},
      {{"-o", "", "a.bmp"}, "an output name is empty"},
      {{"--output=", "a.bmp"}, "an output name is empty"},
      {{"-d", "", "a.bmp", "b.bmp"}, "an output name is empty"},
      {{"-l", "0", "a.bmp"}, "unknown layout '0' (use 233, 323 or 332)"},
      {{"--outp", "x", "a.bmp"},
       "option '--outp' is ambiguous: it could be --output, --output-dir"},
      {{"--dither=yes", "a.bmp"}, "--dither takes floyd-steinberg, atkinson or ordered, not 'yes'"},
      {{"--verb=1", "a.bmp"}, "option '--verbose' takes no value"},
      {{"-vx", "a.bmp"}, "unknown option '-x'"},
      {{"-f", "png", "a.bmp"}, "unknown format 'png' (use listing, c, raw, xbm or pbm)"},
      {{"-j", "0", "a", "b"}, "--jobs takes a whole number from 1 to 256, not '0'"},
      {{"-j", "2x", "a.bmp"}, "--jobs takes a whole number from 1 to 256, not '2x'"},
      {{"--background", "fff", "a.bmp"}, "six hex digits RRGGBB, not 'fff'"},
      {{"--background", "12345g", "a.bmp"}, "six hex digits RRGGBB, not '12345g'"},
      {{"-d", "out", "a.bmp", "-"}, "standard input (-) cannot be converted into --output-dir"},
      {{"-f", "c", "--symbol", "2logo", "a.bmp"},
       "C identifier that is not a keyword, not '2logo'"},
      {{"-f", "c", "--symbol", "int", "a.bmp"}, "C identifier that is not a keyword, not 'int'"},
      {{"--symbol", "logo", "a.bmp"}, "--symbol names the array of --format c or xbm"},
      {{"-d", "out", "-f", "c", "--symbol", "s", "a", "b"},
       "--symbol can only be given for a single input"},
      {{"--preview", "a.bmp"}, "--preview without a file needs --output FILE or --output-dir DIR"},
      {{"--preview", "p.png", "a.bmp"}, "several inputs need --output-dir DIR (a preview's file"},
      {{"-d", "out", "--preview=p.png", "a.bmp"}, "with --output-dir, --preview takes no file"},
      {{"--preview=", "a.bmp"}, "--preview needs the name of a file"},
      {{"-o", "x.png", "--preview=./x.png", "a.bmp"}, "--preview and --output name the same file"},
      {{"-l", "rgb565x", "a.bmp"},
       "unknown layout 'rgb565x' (use 233, 323 or 332) or pixel format (use rgb332, rgb565"},
      {{"--byte-order", "middle", "a.bmp"}, "--byte-order takes big or little, not 'middle'"},
      {{"-l", "rgb565le", "--byte-order", "big", "a.bmp"},
       "--byte-order big contradicts the layout rgb565le"},
      {{"-f", "RAW", "--symbol", "s", "a.bmp"}, "--symbol names the array of --format c or xbm"},
      {{"--static", "a.bmp"}, "--static places the array of --format c"},
      {{"-o", "x.txt", "--progmem", "a.bmp"}, "--progmem places the array of --format c"},
      {{"-f", "raw", "--section", ".x", "a.bmp"}, "--section places the array of --format c"},
      {{"--align", "4", "a.bmp"}, "--align places the array of --format c"},
      {{"-f", "c", "--progmem", "--section", ".x", "a.bmp"},
       "--progmem already puts the array in a section of its own"},
      {{"-f", "c", "--section", "ext flash", "a.bmp"},
       "--section takes a name of letters, digits and . _ $ -, not 'ext flash'"},
      {{"-f", "c", "--section=", "a.bmp"}, "--section takes a name of letters"},
      {{"-f", "c", "--section", "a\"b", "a.bmp"}, "--section takes a name of letters"},
      {{"-f", "c", "--align", "3", "a.bmp"},
       "--align takes a power of two from 1 to 4096, not '3'"},
      {{"-f", "c", "--align", "0", "a.bmp"}, "--align takes a power of two from 1 to 4096"},
      {{"-f", "c", "--align", "8192", "a.bmp"}, "--align takes a power of two from 1 to 4096"},
      {{"-f", "c", "--align", "4k", "a.bmp"}, "--align takes a power of two from 1 to 4096"},
      {{"--fromat", "c", "a.bmp"}, "unknown option '--fromat'; did you mean '--format'?"},
      {{"--symbl=x", "a.bmp"}, "unknown option '--symbl'; did you mean '--symbol'?"},
      {{"--staic", "a.bmp"}, "unknown option '--staic'; did you mean '--static'?"},
      {{"--bit-order", "middle", "a.bmp"}, "--bit-order takes msb or lsb, not 'middle'"},
      {{"--bit-order", "lsb", "-l", "rgb565", "a.bmp"},
       "--bit-order is for pixels below a byte (mono, gray2, gray4, i1, i2, i4), not rgb565be"},
      {{"--scan", "columns", "a.bmp"}, "--scan takes rows or pages, not 'columns'"},
      {{"--scan", "pages", "-l", "gray2", "a.bmp"},
       "--scan pages takes 1-bit pixels (mono or i1), not gray2"},
      {{"--scan", "pages", "a.bmp"}, "--scan pages takes 1-bit pixels (mono or i1), not BGR_332"},
      {{"--row-align", "0", "a.bmp"}, "--row-align takes a whole number from 1 to 4096, not '0'"},
      {{"--row-align", "4097", "a.bmp"}, "from 1 to 4096, not '4097'"},
      {{"--threshold", "256", "-l", "mono", "a.bmp"},
       "--threshold takes a whole number from 0 to 255, not '256'"},
      {{"--threshold", "100", "-l", "gray4", "a.bmp"}, "--threshold is for mono, not gray4"},
      {{"--threshold", "100", "--dither", "-l", "mono", "a.bmp"},
       "--threshold and --dither cannot be used together"},
      {{"--invert", "a.bmp"}, "--invert is for mono, gray2 and gray4, not BGR_332"},
      {{"--invert", "-l", "i4", "a.bmp"}, "--invert is for mono, gray2 and gray4, not i4"},
      {{"--dither=ordered", "-l", "i4", "a.bmp"}, "--dither is not for indexed formats"},
      {{"--preset", "u8g3", "a.bmp"}, "--preset takes adafruit-gfx, xbm or ssd1306, not 'u8g3'"},
      {{"-f", "xbm", "-l", "gray4", "a.bmp"}, "--format xbm writes mono pixels, not gray4"},
      {{"-f", "pbm", "--bit-order", "lsb", "a.bmp"},
       "--format pbm writes rows most significant bit first; leave out --bit-order"},
      {{"-f", "xbm", "--scan", "pages", "a.bmp"}, "--format xbm writes plain rows"},
      {{"-f", "pbm", "--row-align", "2", "a.bmp"}, "--format pbm writes plain rows"},
      {{"-o", "logo.xbm", "-l", "gray4", "a.bmp"},
       "-o FILE.xbm picks --format xbm, which writes mono pixels, not gray4"},
      {{"-o", "logo.pbm", "--scan", "pages", "a.bmp"},
       "-o FILE.pbm picks --format pbm, which writes plain rows"},
      {{"-f", "xbm", "--static", "a.bmp"}, "--static places the array of --format c"},
      {{"-f", "xbm", "--align", "4", "a.bmp"}, "--align places the array of --format c"},
      {{"--palette", "p.bin", "-l", "mono", "a.bmp"},
       "--palette is for indexed formats (i1, i2, i4, i8), not mono"},
      {{"--palette-format", "rgb565", "a.bmp"},
       "--palette-format is for indexed formats (i1, i2, i4, i8), not BGR_332"},
      {{"--palette-format", "i4", "-l", "i4", "a.bmp"},
       "--palette-format takes a pixel format of a byte or more without an index"},
      {{"--palette-format", "gray2", "-l", "i4", "a.bmp"},
       "--palette-format takes a pixel format of a byte or more without an index"},
      {{"-l", "i4", "--palette=", "a.bmp"}, "--palette needs the name of a file"},
      {{"-l", "i4", "--palette", "-", "a.bmp"}, "--palette needs the name of a file"},
      {{"-d", "out", "-l", "i4", "--palette", "p.bin", "a", "b"},
       "--palette can only be given for a single input"},
      {{"--crop", "1,2,3", "a.bmp"},
       "--crop takes X,Y,W,H: the left and top edges from 0 and a "
       "width and height from 1, not '1,2,3'"},
      {{"--crop", "1,2,3,4,5", "a.bmp"}, "--crop takes X,Y,W,H"},
      {{"--crop", "0,0,0,4", "a.bmp"}, "not '0,0,0,4'"},
      {{"--crop", "0,0,4,0", "a.bmp"}, "not '0,0,4,0'"},
      {{"--crop", "-1,0,4,4", "a.bmp"}, "not '-1,0,4,4'"},
      {{"--crop", "0,-0,4,4", "a.bmp"}, "not '0,-0,4,4'"},
      {{"--crop", "0,,4,4", "a.bmp"}, "not '0,,4,4'"},
      {{"--crop", "0, 0,4,4", "a.bmp"}, "not '0, 0,4,4'"},
      {{"--crop", "0,0,4,2147483648", "a.bmp"}, "not '0,0,4,2147483648'"},
      {{"--crop", "0x,0,4,4", "a.bmp"}, "not '0x,0,4,4'"},
      {{"--rotate", "45", "a.bmp"}, "--rotate takes 90, 180 or 270, not '45'"},
      {{"--rotate", "-90", "a.bmp"}, "--rotate takes 90, 180 or 270, not '-90'"},
      {{"--rotate", "0", "a.bmp"}, "--rotate takes 90, 180 or 270, not '0'"},
      {{"--flip", "H", "a.bmp"}, "--flip takes h or v, not 'H'"},
      {{"--flip", "hv", "a.bmp"}, "--flip takes h or v, not 'hv'"},
      {{"--resize", "128", "a.bmp"},
       "--resize takes WxH, a width and height from 1 (128x64), "
       "not '128'"},
      {{"--resize", "0x64", "a.bmp"}, "not '0x64'"},
      {{"--resize", "128x", "a.bmp"}, "not '128x'"},
      {{"--resize", "128X64", "a.bmp"}, "not '128X64'"},
      {{"--resize", "128x64x2", "a.bmp"}, "not '128x64x2'"},
      {{"--resize", "16385x16384", "a.bmp"},
       "--resize 16385x16384 makes a picture of more than the 268435456 pixels a picture may have"},
      {{"--resize", "16777217x1", "a.bmp"},
       "--resize 16777217x1 is wider than the 16777216 pixels a resize can make"},
      {{"--resize", "128x64", "--fit", "fill", "a.bmp"},
       "--fit takes contain, cover or stretch, not 'fill'"},
      {{"--fit", "cover", "a.bmp"}, "--fit says how --resize fits; give --resize WxH"},
  };
  for (const auto& [arguments, message] : cases) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    try {
      cli::ParseOptions(arguments);
      ADD_FAILURE() << "accepted";
    } catch (const cli::UsageError& error) {
      EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
    }
  }
}

// A preset gives the pixel format, bit order and scan that suit its reader;
// each option given beside it wins, in any order; -f xbm and -f pbm take
// mono rows in their own bit order, and their 1 is black.
TEST(ParseOptions, PresetsAndFileFormatsSetPixelsThatGivenOptionsOverride) {
  using core::BitOrder;
  using core::Scan;
  struct Case {
    std::vector<std::string> arguments;
    std::string_view format;
    BitOrder bitOrder;
    Scan scan;
    bool invert;
  };
  const Case cases[] = {
      {{"a.bmp"}, "BGR_332", BitOrder::MsbFirst, Scan::Rows, false},
      {{"--preset", "adafruit-gfx", "a.bmp"}, "mono", BitOrder::MsbFirst, Scan::Rows, false},
      {{"--preset", "xbm", "a.bmp"}, "mono", BitOrder::LsbFirst, Scan::Rows, false},
      {{"--preset", "SSD1306", "a.bmp"}, "mono", BitOrder::MsbFirst, Scan::Pages, false},
      {{"-l", "gray4", "--preset", "xbm", "a.bmp"}, "gray4", BitOrder::LsbFirst, Scan::Rows, false},
      {{"--preset", "xbm", "--bit-order", "msb", "a.bmp"},
       "mono",
       BitOrder::MsbFirst,
       Scan::Rows,
       false},
      {{"--preset", "ssd1306", "--scan", "rows", "--invert", "a.bmp"},
       "mono",
       BitOrder::MsbFirst,
       Scan::Rows,
       true},
      {{"--preset", "ssd1306", "-l", "i1", "a.bmp"}, "i1", BitOrder::MsbFirst, Scan::Pages, false},
      {{"-f", "xbm", "a.bmp"}, "mono", BitOrder::LsbFirst, Scan::Rows, true},
      {{"-f", "pbm", "--preset", "xbm", "a.bmp"}, "mono", BitOrder::MsbFirst, Scan::Rows, true},
      {{"-f", "pbm", "--invert", "a.bmp"}, "mono", BitOrder::MsbFirst, Scan::Rows, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const Options options = cli::ParseOptions(c.arguments);
    EXPECT_EQ(options.pixels.format->name, c.format);
    EXPECT_EQ(options.layout.bitOrder, c.bitOrder);
    EXPECT_EQ(options.layout.scan, c.scan);
    EXPECT_EQ(options.invert, c.invert);
  }
  Options options = cli::ParseOptions({"-l", "mono", "--threshold", "90", "--row-align=8", "a"});
  EXPECT_EQ(options.threshold, 90);
  EXPECT_EQ(options.layout.rowAlign, 8u);
  options =
      cli::ParseOptions({"-l", "i4", "--palette-format", "argb8888le", "--palette", "p", "a"});
  EXPECT_EQ(core::EncodingName(options.paletteEncoding), "argb8888le");
  EXPECT_EQ(options.paletteFile, "p");
  for (const auto& [way, dithering] :
       {std::pair("--dither=atkinson", cli::Dithering::Atkinson),
        std::pair("--dither=Ordered", cli::Dithering::Ordered),
        std::pair("--dither=floyd-steinberg", cli::Dithering::FloydSteinberg)}) {
    EXPECT_EQ(cli::ParseOptions({way, "a.bmp"}).dither, dithering) << way;
  }
}

}  // namespace
}  // namespace cli_test
