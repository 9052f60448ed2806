// bmp2hex's C sources in programs of several files, on the host and on the
// microcontrollers they are made for, and the same source wherever it is
// made.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bmp2hex_runner.h"
#include "support/bgr_picture.h"

namespace cli_test {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::RowOrder;
using testing_support::WriteAll;

const fs::path kLogo70x46 = fs::path(BMPCONV_TESTDATA_DIR) / "c_arrays" / "logo70x46.bmp";

// a.c holds the array and reads it, b.c only includes the source for the
// size; main.c asks both. `read` is how a.c reads byte i of logo.
void WriteTwoFileProgram(const fs::path& dir, const std::string& read) {
  WriteAll(dir / "a.c",
           "#define LOGO_IMPLEMENTATION\n#include \"logo.h\"\n"
           "unsigned pick(unsigned i);\nunsigned pick(unsigned i) { return " +
               read + "; }\n");
  WriteAll(dir / "b.c",
           "#include \"logo.h\"\nunsigned area(void);\n"
           "unsigned area(void) { return LOGO_HEIGHT * LOGO_BYTES_PER_ROW; }\n");
}

// The host's main writes every byte of the array.
constexpr const char* kHostMain =
    "#include <stdio.h>\nunsigned pick(unsigned i);\nunsigned area(void);\n"
    "int main(void) {\n  for (unsigned i = 0; i < area(); ++i) putchar((int)pick(i));\n"
    "  return 0;\n}\n";

// A microcontroller's main only has to link: it keeps both functions.
constexpr const char* kTargetMain =
    "unsigned pick(unsigned i);\nunsigned area(void);\n"
    "volatile unsigned sink;\nint main(void) { sink = pick(area() - 1); return 0; }\n";

class Bmp2hexCLinking : public Bmp2hexTest {
 protected:
  // logo.h of `picture` with `options`, its array called logo, and the raw
  // bytes of the same picture.
  std::string MakeLogo(const fs::path& picture, const std::vector<std::string>& options) const {
    std::vector<std::string> arguments = options;
    arguments.insert(arguments.end(),
                     {"--symbol", "logo", "-o", (dir_ / "logo.h").string(), picture.string()});
    RunResult run = Bmp2hex(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    run = Bmp2hex({"-f", "raw", "-o", (dir_ / "logo.bin").string(), picture.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    return ReadAll(dir_ / "logo.bin");
  }

  // Runs a compiler or binutils program, expecting it to succeed; its
  // standard output.
  std::string Tool(const std::string& program, const std::vector<std::string>& arguments) const {
    const RunResult run = Run(program, arguments);
    EXPECT_EQ(run.status, 0) << program << ": " << run.err;
    return run.out;
  }

  std::vector<std::string> Sources() const {
    return {"-I", dir_.path().string(), (dir_ / "a.c").string(), (dir_ / "b.c").string(),
            (dir_ / "main.c").string()};
  }

  fs::path Small() const {
    return Picture("logo.bmp", testing_support::PatternPicture(5, 3), RowOrder::BottomUp);
  }
};

// The header that a.c and b.c both include links once wherever it is built;
// built for the host, the program gives back the raw bytes.
TEST_F(Bmp2hexCLinking, TwoFilesIncludeTheSourceAndLinkWithEveryCompiler) {
  struct Build {
    std::vector<std::string> compiler;  // the program and its options
    bool runs;                          // on this machine
  };
  const std::vector<Build> builds = {
      {{"gcc", "-std=c99", "-O0", "-Wall", "-Wextra", "-pedantic", "-Werror"}, true},
      {{"g++", "-x", "c++", "-std=c++17", "-Wall", "-Wextra", "-pedantic", "-Werror"}, true},
      {{"clang", "-std=c11", "-Wall", "-Wextra", "-Werror", "-Wmissing-variable-declarations"},
       true},
      {{"arm-none-eabi-gcc", "-mcpu=cortex-m4", "-mthumb", "-O0", "-Wall", "-Wextra", "-Werror",
        "-nostdlib", "-Wl,--entry=main"},
       false},
      {{"avr-gcc", "-mmcu=atmega328p", "-Os", "-Wall", "-Wextra", "-Werror"}, false},
  };
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"-f", "c"}, std::vector<std::string>{"-f", "c", "--static"}}) {
    const std::string raw = MakeLogo(Small(), options);
    WriteTwoFileProgram(dir_.path(), "logo[i]");
    for (const Build& build : builds) {
      SCOPED_TRACE(build.compiler.front() + (options.size() > 2 ? " --static" : ""));
      WriteAll(dir_ / "main.c", build.runs ? kHostMain : kTargetMain);
      std::vector<std::string> arguments(build.compiler.begin() + 1, build.compiler.end());
      const std::vector<std::string> sources = Sources();
      arguments.insert(arguments.end(), sources.begin(), sources.end());
      arguments.insert(arguments.end(), {"-o", (dir_ / "program").string()});
      const RunResult run = Run(build.compiler.front(), arguments);
      ASSERT_EQ(run.status, 0) << run.err;
      if (build.runs) {
        const RunResult program = Run((dir_ / "program").string(), {});
        EXPECT_EQ(program.status, 0);
        EXPECT_TRUE(program.out == raw) << "the array differs from the raw bytes";
      }
      fs::remove(dir_ / "program");
    }
  }
}

// A const array is copied into an AVR's RAM at start, where 3220 bytes do not
// fit an ATmega328's 2 KiB; in program memory they link, and the flash image
// holds them.
TEST_F(Bmp2hexCLinking, ProgmemKeepsAPictureLargerThanAnAvrsRamInFlash) {
  const std::vector<std::string> avr = {"-mmcu=atmega328p", "-Os", "-Wall", "-Wextra", "-Werror"};
  const fs::path program = dir_ / "program.elf";
  const auto link = [&] {
    std::vector<std::string> arguments = avr;
    const std::vector<std::string> sources = Sources();
    arguments.insert(arguments.end(), sources.begin(), sources.end());
    arguments.insert(arguments.end(), {"-o", program.string()});
    return Run("avr-gcc", arguments);
  };
  WriteAll(dir_ / "main.c", kTargetMain);

  MakeLogo(kLogo70x46, {});
  WriteTwoFileProgram(dir_.path(), "logo[i]");
  RunResult run = link();
  EXPECT_NE(run.status, 0) << "3220 bytes of .data fit 2 KiB of RAM";
  EXPECT_NE(run.err.find(".data"), std::string::npos) << run.err;

  const std::string raw = MakeLogo(kLogo70x46, {"--progmem"});
  ASSERT_EQ(raw.size(), 70u * 46u);
  EXPECT_NE(ReadAll(dir_ / "logo.h").find("pgm_read_byte(&logo[i])"), std::string::npos);
  WriteTwoFileProgram(dir_.path(), "pgm_read_byte(&logo[i])");
  run = link();
  ASSERT_EQ(run.status, 0) << run.err;
  // avr-size -A: under two lines of headings, a line a section: its name,
  // size and address.
  std::size_t text = 0;
  std::size_t data = 0;
  std::istringstream sections(Tool("avr-size", {"-A", program.string()}));
  for (std::string line; std::getline(sections, line);) {
    std::istringstream words(line);
    std::string name;
    std::size_t size = 0;
    if (!(words >> name >> size)) continue;
    if (name == ".text") text = size;
    if (name == ".data") data = size;
  }
  EXPECT_GE(text, raw.size());
  EXPECT_LT(data, 64u) << "the array went to RAM";
  Tool("avr-objcopy",
       {"-O", "binary", "-j", ".text", program.string(), (dir_ / "flash.bin").string()});
  EXPECT_NE(ReadAll(dir_ / "flash.bin").find(raw), std::string::npos)
      << "the flash image does not hold the picture's bytes";
}

// --section and --align reach the object file: the array lies in the
// section, which starts at that alignment (above the 4 bytes that the
// compiler gives a byte array here anyway), with the bytes raw gives.
TEST_F(Bmp2hexCLinking, SectionAndAlignmentReachTheObjectFile) {
  struct Case {
    std::vector<std::string> options;
    std::string section;    // where the array must lie
    std::string alignment;  // as objdump -h shows it
  };
  const Case cases[] = {
      {{"--section", ".extflash", "--align", "4"}, ".extflash", "2**2"},
      {{"--section", ".extflash", "--align", "8"}, ".extflash", "2**3"},
      {{"--section", "ext_ram.dma", "--align", "64"}, "ext_ram.dma", "2**6"},
      {{"--align", "256"}, ".rodata.logo", "2**8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    std::vector<std::string> options = c.options;
    options.insert(options.begin(), {"-f", "c"});
    const std::string raw = MakeLogo(Small(), options);
    WriteTwoFileProgram(dir_.path(), "logo[i]");
    const fs::path object = dir_ / "a.o";
    Tool("arm-none-eabi-gcc", {"-mcpu=cortex-m4", "-mthumb", "-std=c11", "-Wall", "-Wextra",
                               "-Werror", "-fdata-sections", "-I", dir_.path().string(), "-c",
                               (dir_ / "a.c").string(), "-o", object.string()});
    // objdump -h: "Idx Name Size VMA LMA File-off Algn", the flags below.
    bool found = false;
    std::istringstream headers(Tool("arm-none-eabi-objdump", {"-h", object.string()}));
    for (std::string line; std::getline(headers, line);) {
      std::istringstream words(line);
      std::string index, name, size, vma, lma, offset, alignment;
      if (!(words >> index >> name >> size >> vma >> lma >> offset >> alignment)) continue;
      if (name != c.section) continue;
      found = true;
      EXPECT_EQ(alignment, c.alignment) << line;
      EXPECT_EQ(std::stoul(size, nullptr, 16), raw.size()) << line;
    }
    EXPECT_TRUE(found) << "no section " << c.section;
    const std::string symbols = Tool("arm-none-eabi-objdump", {"-t", object.string()});
    EXPECT_NE(symbols.find(" " + c.section + "\t"), std::string::npos) << symbols;
    Tool("arm-none-eabi-objcopy",
         {"-O", "binary", "-j", c.section, object.string(), (dir_ / "section.bin").string()});
    EXPECT_TRUE(ReadAll(dir_ / "section.bin") == raw) << "the section differs from the raw bytes";
  }
}

// An indexed picture's palette is declared and defined beside its indices:
// a program of two files links once with it extern or static, and reads back
// what raw and --palette give; --progmem, --section and --align place it as
// they place the indices.
TEST_F(Bmp2hexCLinking, ThePaletteIsStoredAsTheIndicesAre) {
  const fs::path picture = Small();
  const auto make = [&](std::vector<std::string> options) {
    options.insert(options.end(), {"-l", "i2", "--palette-format", "rgb565le", "--symbol", "logo",
                                   "-o", (dir_ / "logo.h").string(), picture.string()});
    RunResult run = Bmp2hex(options);
    EXPECT_EQ(run.status, 0) << run.err;
    run = Bmp2hex({"-f", "raw", "-l", "i2", "--palette-format", "rgb565le", "--palette",
                   (dir_ / "logo.pal").string(), "-o", (dir_ / "logo.bin").string(),
                   picture.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    return std::pair(ReadAll(dir_ / "logo.bin"), ReadAll(dir_ / "logo.pal"));
  };

  // pick(i) reads the indices and then the palette as one run of bytes.
  WriteAll(dir_ / "a.c",
           "#define LOGO_IMPLEMENTATION\n#include \"logo.h\"\n"
           "unsigned pick(unsigned i);\nunsigned pick(unsigned i) {\n"
           "  return i < sizeof logo ? logo[i] : logo_palette[i - sizeof logo];\n}\n");
  WriteAll(dir_ / "b.c",
           "#include \"logo.h\"\nunsigned area(void);\nunsigned area(void) {\n"
           "  return LOGO_HEIGHT * LOGO_BYTES_PER_ROW + sizeof logo_palette;\n}\n");
  WriteAll(dir_ / "main.c", kHostMain);
  for (const bool isStatic : {false, true}) {
    SCOPED_TRACE(isStatic ? "static" : "extern");
    const auto [raw, palette] = make(isStatic ? std::vector<std::string>{"-f", "c", "--static"}
                                              : std::vector<std::string>{"-f", "c"});
    ASSERT_FALSE(palette.empty());
    std::vector<std::string> arguments = {"-std=c99", "-Wall", "-Wextra", "-pedantic", "-Werror"};
    const std::vector<std::string> sources = Sources();
    arguments.insert(arguments.end(), sources.begin(), sources.end());
    arguments.insert(arguments.end(), {"-o", (dir_ / "program").string()});
    Tool("gcc", arguments);
    const RunResult program = Run((dir_ / "program").string(), {});
    EXPECT_EQ(program.status, 0);
    EXPECT_TRUE(program.out == raw + palette) << "the arrays differ from raw and --palette";
    fs::remove(dir_ / "program");
  }

  // objdump -t: a line a symbol, "VALUE FLAGS SECTION SIZE NAME".
  const auto symbols = [&](const std::string& objdump, const fs::path& object) {
    std::map<std::string, std::pair<std::string, unsigned long>> placed;  // section, value
    std::istringstream lines(Tool(objdump, {"-t", object.string()}));
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      std::vector<std::string> fields;
      for (std::string word; words >> word;) fields.push_back(word);
      if (fields.size() < 4) continue;
      const std::string& name = fields.back();
      if (name != "logo" && name != "logo_palette") continue;
      placed[name] = {fields[fields.size() - 3], std::stoul(fields.front(), nullptr, 16)};
    }
    return placed;
  };

  // Six bytes of indices: the palette starts at 16 only by --align 16.
  const auto [raw, palette] = make({"-f", "c", "--section", ".extflash", "--align", "16"});
  ASSERT_EQ(raw.size(), 6u);
  const fs::path armObject = dir_ / "a.o";
  Tool("arm-none-eabi-gcc",
       {"-mcpu=cortex-m4", "-mthumb", "-std=c11", "-Wall", "-Wextra", "-Werror", "-I",
        dir_.path().string(), "-c", (dir_ / "a.c").string(), "-o", armObject.string()});
  auto placed = symbols("arm-none-eabi-objdump", armObject);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed["logo"].first, ".extflash");
  EXPECT_EQ(placed["logo_palette"].first, ".extflash");
  EXPECT_EQ(placed["logo_palette"].second % 16, 0u);
  Tool("arm-none-eabi-objcopy",
       {"-O", "binary", "-j", ".extflash", armObject.string(), (dir_ / "section.bin").string()});
  const std::string section = ReadAll(dir_ / "section.bin");
  EXPECT_TRUE(section.substr(placed["logo"].second, raw.size()) == raw);
  EXPECT_TRUE(section.substr(placed["logo_palette"].second, palette.size()) == palette);

  make({"-f", "c", "--progmem"});
  const fs::path avrObject = dir_ / "avr.o";
  Tool("avr-gcc", {"-mmcu=atmega328p", "-Os", "-Wall", "-Wextra", "-Werror", "-I",
                   dir_.path().string(), "-c", (dir_ / "a.c").string(), "-o", avrObject.string()});
  placed = symbols("avr-objdump", avrObject);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed["logo"].first, ".progmem.data");
  EXPECT_EQ(placed["logo_palette"].first, ".progmem.data");
}

// The C comment names the input as the command line gave it, and holds no
// time: the same picture made from two folders, or named alike with --name,
// gives the same bytes. The listing's header keeps the absolute path.
TEST_F(Bmp2hexCLinking, TheSamePictureGivesTheSameSourceFromAnyFolder) {
  const std::string bytes = testing_support::ReadAll(
      Picture("x.bmp", testing_support::PatternPicture(4, 2), RowOrder::TopDown));
  const fs::path first = dir_ / "first";
  const fs::path second = dir_ / "second" / "deeper";
  for (const fs::path& folder : {first, second}) {
    fs::create_directories(folder);
    WriteAll(folder / "logo.bmp", bytes);
  }
  const auto in = [](const fs::path& folder) {
    return [folder] { return ::chdir(folder.c_str()) == 0; };
  };
  const RunResult fromFirst = Run(BMP2HEX_PATH, {"-f", "c", "logo.bmp"}, "/dev/null", in(first));
  const RunResult fromSecond = Run(BMP2HEX_PATH, {"-f", "c", "logo.bmp"}, "/dev/null", in(second));
  ASSERT_EQ(fromFirst.status, 0) << fromFirst.err;
  EXPECT_EQ(fromFirst.out.rfind("/* logo.bmp: 4 x 2 pixels", 0), 0u) << fromFirst.out;
  EXPECT_EQ(fromSecond.out, fromFirst.out);
  EXPECT_EQ(fromFirst.out.find(dir_.path().string()), std::string::npos);

  // Named by absolute paths, the two differ only by them; --name makes them one.
  RunResult a = Bmp2hex({"-f", "c", (first / "logo.bmp").string()});
  RunResult b = Bmp2hex({"-f", "c", (second / "logo.bmp").string()});
  EXPECT_EQ(a.out.rfind("/* " + (first / "logo.bmp").string() + ": ", 0), 0u) << a.out;
  a = Bmp2hex({"-f", "c", "--name", "logo", (first / "logo.bmp").string()});
  b = Bmp2hex({"-f", "c", "--name", "logo", (second / "logo.bmp").string()});
  EXPECT_EQ(a.out.rfind("/* logo: ", 0), 0u) << a.out;
  EXPECT_EQ(a.out, b.out);

  // Through -d too, where each output is named after its input.
  ASSERT_EQ(Run(BMP2HEX_PATH, {"-f", "c", "-d", "out", "logo.bmp"}, "/dev/null", in(first)).status,
            0);
  EXPECT_EQ(ReadAll(first / "out" / "logo.h"), fromFirst.out);

  const RunResult listing = Run(BMP2HEX_PATH, {"logo.bmp"}, "/dev/null", in(second));
  EXPECT_EQ(listing.out.rfind("BMP File Name = " + (second / "logo.bmp").string() + "\r\n", 0), 0u)
      << listing.out;
}

}  // namespace
}  // namespace cli_test
