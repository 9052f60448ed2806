#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/c_storage.h"
#include "cli/output.h"
#include "cli/packed_rows.h"
#include "core/packed_shape.h"
#include "core/pixel_format.h"
#include "core/shown_colour.h"

namespace cli {

// What an output says of its picture besides the bytes.
struct OutputNotes {
  std::string pictureName;  // as the listing's header names it
  std::string givenName;    // as the command line gave it: what the C comment names
  std::string symbol;       // the C array's name
  core::PixelEncoding pixels;
  Dithering dithering = Dithering::Off;
  std::optional<core::Bgr24> background;  // what transparency was laid over, if anything was
  core::RowLayout layout{};
  // An indexed format's palette, and how its entries are stored.
  std::vector<core::Bgr24> palette{};
  core::PixelEncoding paletteEncoding{};
  std::uint8_t threshold = kDefaultThreshold;  // of mono packed plainly
  bool invert = false;                         // grey below a byte stored the other way round
  std::string edits;       // the edits made before packing, as edit::Describe says
  CStorage storage;        // where the C arrays go
  std::size_t frames = 1;  // of an animation; 1 for a still picture
};

// The writers of the output formats, and the number of bytes each writes for
// a picture of `shape`.

// The listing: the window's four header lines (the third naming the pixel
// encoding) over one "0xNN, " line per packed row, every line ending in CR
// LF. An animation gives one such block a frame, an empty line between
// blocks, the first line of each naming its frame ("NAME, frame 0 of 5").
void WriteListing(PackedRows& rows, const OutputNotes& notes, Output& output);
std::uint64_t ListingSize(const OutputNotes& notes, const core::PackedShape& shape);

// A C/C++ source: a comment naming the picture and how its pixels are
// stored and reached, an include guard, #include <stdint.h>, SYMBOL_WIDTH,
// SYMBOL_HEIGHT and SYMBOL_BYTES_PER_ROW, and const uint8_t symbol[] with one
// row of "0xNN, " cells a line; LF line ends. An indexed format adds
// SYMBOL_PALETTE_COLOURS and const uint8_t symbol_palette[], stored as the
// pixels are. An animation adds SYMBOL_FRAMES and gives const uint8_t
// symbol[SYMBOL_FRAMES][...], a braced block a frame. Unless they are
// static, the arrays are declared extern and defined only where
// SYMBOL_IMPLEMENTATION is defined, so that any number of units can include
// the source. The picture must not be empty.
void WriteCSource(PackedRows& rows, const OutputNotes& notes, Output& output);
std::uint64_t CSourceSize(const OutputNotes& notes, const core::PackedShape& shape);

// An X bitmap: SYMBOL_width, SYMBOL_height and static unsigned char
// SYMBOL_bits[] with one row of "0xNN, " cells a line (1-bit rows, least
// significant bit first, 1 black). The picture must not be empty.
void WriteXbm(PackedRows& rows, const OutputNotes& notes, Output& output);
std::uint64_t XbmSize(const OutputNotes& notes, const core::PackedShape& shape);

// A binary PBM: "P4\nW H\n" and the 1-bit rows, most significant bit first,
// 1 black. The picture must not be empty.
void WritePbm(PackedRows& rows, const OutputNotes& notes, Output& output);
std::uint64_t PbmSize(const OutputNotes& notes, const core::PackedShape& shape);

// The packed bytes alone, top row first, the frames of an animation one
// after another.
void WriteRaw(PackedRows& rows, const OutputNotes& notes, Output& output);
std::uint64_t RawSize(const OutputNotes& notes, const core::PackedShape& shape);

}  // namespace cli
