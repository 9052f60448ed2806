#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/options.h"

namespace cli {

// One listing to produce: which picture, what its header calls it, and where
// the listing goes (an empty destination is standard output).
struct Conversion {
  std::filesystem::path input;
  std::string headerName;
  std::filesystem::path destination;
};

// The conversions that the options ask for. The header names an input by its
// absolute path, cleaned of "." and "..", as the window shows it, unless
// --name gives the text. With --output-dir, each input goes to
// DIR/<file name without extension>.txt; otherwise to --output, where "-" or
// no --output means standard output.
std::vector<Conversion> PlanConversions(const Options& options);

// Decodes the input and writes its listing with layout `code`. A file
// destination is replaced only by a complete listing. Throws std::exception
// with a reason fit to follow "bmp2hex: PATH: ".
void RunConversion(const Conversion& conversion, std::uint8_t code);

}  // namespace cli
