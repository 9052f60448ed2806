#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/output_formats.h"
#include "cli/packed_rows.h"
#include "core/shown_colour.h"

namespace cli {

// One picture to convert: which input, what its output calls it, and where
// the output and its preview go (an empty destination is standard output, an
// empty preview none).
struct Conversion {
  std::filesystem::path input;
  std::string headerName;
  std::string givenName;  // the input as the command line gave it, or --name: for the C comment
  std::string symbol;     // the C array's name
  std::filesystem::path destination;
  std::filesystem::path preview;
  std::filesystem::path palette;  // an indexed format's palette entries, or none
};

// How every picture of a run is converted; made from the options by
// RecipeOf.
struct Recipe {
  Packing packing;
  const OutputFormat* format = nullptr;
  core::PixelEncoding paletteEncoding;  // of an indexed format's palette entries
  edit::Edits edits;                    // made before packing
  CStorage cStorage;                    // where the C arrays go
  bool noteTransparency = false;        // find out whether transparency was dropped
  std::optional<std::size_t> frame;     // the one frame to convert; none converts all
};

Recipe RecipeOf(const Options& options);

// The conversions that the options ask for. The header names an input by its
// absolute path, cleaned of "." and "..", as the window shows it, standard
// input by "-", unless --name gives the text; the C comment names it as
// given, so that its text is the same wherever it is made. With --output-dir, each input
// goes to DIR/<file name without extension> with the format's extension, its
// preview beside it as <...>.preview.png; otherwise to --output, where "-" or
// no --output means standard output, and a preview without a file of its own
// beside the output.
std::vector<Conversion> PlanConversions(const Options& options);

// The size of a converted picture, and whether pixels that were partly or
// wholly transparent were packed as opaque (known only with the recipe's
// noteTransparency).
struct PictureSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool droppedTransparency = false;
};

// Decodes the input and writes its output (and preview): every frame of an
// animation, or the one frame the recipe picks. A file is replaced
// only by complete output, and nothing is written for an input that fails.
// Throws std::exception with a reason fit to follow "bmp2hex: PATH: ".
PictureSize RunConversion(const Conversion& conversion, const Recipe& recipe);

}  // namespace cli
