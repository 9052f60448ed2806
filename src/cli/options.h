#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/c_storage.h"
#include "cli/output_formats.h"
#include "core/bit_rows.h"
#include "core/pixel_format.h"
#include "core/shown_colour.h"
#include "edit/edits.h"

namespace cli {

// How much bmp2hex says on standard error besides its errors.
enum class Verbosity { Quiet, Normal, Verbose };

// The pixel format bmp2hex packs into unless --layout says otherwise: the
// window's BGR_332.
inline constexpr core::PixelEncoding kDefaultPixels =
    core::EncodingOf(core::FormatNamed("BGR_332"));

// What the command line asks for.
struct Options {
  enum class Action { Convert, ShowHelp, ShowVersion };

  Action action = Action::Convert;
  core::PixelEncoding pixels = kDefaultPixels;
  const OutputFormat* format = &kDefaultOutputFormat;
  std::optional<std::string> output;       // -o FILE; "-" or none is standard output
  std::optional<std::string> outputDir;    // -d DIR: one DIR/<stem>.<ext> per input
  std::optional<std::string> headerName;   // --name TEXT replaces the path in the header
  std::optional<std::string> symbol;       // --symbol NAME names the C array
  CStorage cStorage;                       // --static, --progmem, --section, --align
  bool preview = false;                    // --preview[=FILE]
  std::optional<std::string> previewFile;  // the FILE of --preview=FILE
  std::optional<std::size_t> frame;        // --frame N: only frame N (0 the first)
  Dithering dither = Dithering::Off;
  std::optional<core::Bgr24> background;  // --background RRGGBB
  core::RowLayout layout{};               // --bit-order, --scan, --row-align
  std::uint8_t threshold = kDefaultThreshold;
  bool invert = false;
  // How the entries of an indexed format's palette are stored (--palette-format),
  // and the file that raw output writes them to (--palette FILE).
  core::PixelEncoding paletteEncoding = core::EncodingOf(core::FormatNamed("rgb565"));
  std::optional<std::string> paletteFile;
  edit::Edits edits;  // --crop, --rotate, --flip, --resize and --fit
  unsigned jobs = 0;  // -j N; 0 is one per core
  Verbosity verbosity = Verbosity::Normal;
  std::vector<std::string> inputs;  // "-" is standard input
};

// A command line that cannot be carried out as written.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What an option takes after it.
enum class Takes { Nothing, Value, OptionalValue };

// Where --help lists an option.
enum class OptionGroup { Output, CArrays, Edits, Pixels, Batches };

// What the parser knows while it reads a command line.
struct ParseState;

// One option: a row of the table that the parser, --help and the test of the
// manual page and the completion read.
struct OptionSpec {
  std::string_view longName;
  char shortName = '\0';  // '\0' for an option that is long only
  Takes takes = Takes::Nothing;
  std::string_view valueName;  // as --help shows the value: "FILE"
  OptionGroup group = OptionGroup::Output;
  std::string_view help;  // lines apart by '\n'
  // Takes the option, with its value (nullptr for none).
  void (*apply)(ParseState&, const std::string* value) = nullptr;
};

// Every option, in the order --help lists them.
std::span<const OptionSpec> OptionTable();

// Which of the standard streams are terminals: what a command line means
// depends on it. The defaults are a person typing at the input, and output
// going to a file or a pipe.
struct StandardStreams {
  bool inputIsTerminal = true;
  bool outputIsTerminal = false;
  // Whether a file named for output is a terminal (/dev/tty, a
  // pseudo-terminal); without it, none is.
  bool (*namesTerminal)(const std::string& path) = nullptr;
};

// Reads the arguments after the program name as getopt_long does: options and
// inputs in any order, long options abbreviated to any unambiguous start,
// values as "--layout=233", "--layout 233", "-l233" or "-l 233", and "--"
// ending the options. Without -f, -o FILE's extension picks the format;
// without an input (and -d), standard input is read unless it is a terminal.
// Binary output to a terminal is refused. Throws UsageError.
Options ParseOptions(const std::vector<std::string>& arguments,
                     const StandardStreams& streams = {});

// The text printed by --help.
std::string HelpText();

// The text printed by --version.
std::string VersionText(const std::string& version);

}  // namespace cli
