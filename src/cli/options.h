#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/shown_colour.h"

namespace cli {

// What a conversion writes: the listing the window saves, a C source with the
// bytes as an array, or the bytes alone.
enum class Format { Listing, C, Raw };

// How much bmp2hex says on standard error besides its errors.
enum class Verbosity { Quiet, Normal, Verbose };

// What the command line asks for.
struct Options {
  enum class Action { Convert, ShowHelp, ShowVersion };

  Action action = Action::Convert;
  std::uint8_t layoutCode = 3;  // BGR_332 unless --layout says otherwise
  Format format = Format::Listing;
  std::optional<std::string> output;       // -o FILE; "-" or none is standard output
  std::optional<std::string> outputDir;    // -d DIR: one DIR/<stem>.<ext> per input
  std::optional<std::string> headerName;   // --name TEXT replaces the path in the header
  std::optional<std::string> symbol;       // --symbol NAME names the C array
  bool preview = false;                    // --preview[=FILE]
  std::optional<std::string> previewFile;  // the FILE of --preview=FILE
  bool dither = false;
  std::optional<core::Bgr24> background;  // --background RRGGBB
  unsigned jobs = 0;                      // -j N; 0 is one per core
  Verbosity verbosity = Verbosity::Normal;
  std::vector<std::string> inputs;  // "-" is standard input
};

// A command line that cannot be carried out as written.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name as getopt_long does: options and
// inputs in any order, long options abbreviated to any unambiguous start,
// values as "--layout=233", "--layout 233", "-l233" or "-l 233", and "--"
// ending the options. Throws UsageError.
Options ParseOptions(const std::vector<std::string>& arguments);

// The layout code for "233", "BGR_233" (any case) or "1", and likewise for
// the other layouts; nullopt for anything else.
std::optional<std::uint8_t> ParseLayout(const std::string& text);

// The text printed by --help.
std::string HelpText();

// The text printed by --version.
std::string VersionText(const std::string& version);

}  // namespace cli
