#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace cli {

// What the command line asks for.
struct Options {
  enum class Action { Convert, ShowHelp, ShowVersion };

  Action action = Action::Convert;
  std::uint8_t layoutCode = 3;            // BGR_332 unless --layout says otherwise
  std::optional<std::string> output;      // -o FILE; "-" or none is standard output
  std::optional<std::string> outputDir;   // -d DIR: one DIR/<name>.txt per input
  std::optional<std::string> headerName;  // --name TEXT replaces the path in the header
  std::vector<std::string> inputs;
};

// A command line that cannot be carried out as written.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name. Throws UsageError.
Options ParseOptions(const std::vector<std::string>& arguments);

// The layout code for "233", "BGR_233" (any case) or "1", and likewise for
// the other layouts; nullopt for anything else.
std::optional<std::uint8_t> ParseLayout(const std::string& text);

// The text printed by --help.
std::string HelpText();

}  // namespace cli
