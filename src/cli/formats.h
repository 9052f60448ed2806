#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/output.h"
#include "cli/packed_rows.h"
#include "core/shown_colour.h"

namespace cli {

// What a C source says of its picture in the comment above the array.
struct CSourceNotes {
  std::string pictureName;  // as the listing's header names it
  std::string symbol;       // the array's name
  std::uint8_t code = 0;    // the layout
  Dithering dithering = Dithering::Off;
  std::optional<core::Bgr24> background;  // what transparency was laid over, if anything was
};

// The listing: the window's four header lines over one "0xNN, " line per
// row, every line ending in CR LF.
void WriteListing(PackedRows& rows, std::string_view pictureName, std::uint8_t code,
                  Output& output);

// A C/C++ source: a comment naming the picture and its layout, an include
// guard, #include <stdint.h>, SYMBOL_WIDTH and SYMBOL_HEIGHT, and
// const uint8_t symbol[SYMBOL_HEIGHT * SYMBOL_WIDTH] with one row of
// "0xNN, " cells a line; LF line ends. The picture must not be empty.
void WriteCSource(PackedRows& rows, const CSourceNotes& notes, Output& output);

// The packed bytes alone, top row first.
void WriteRaw(PackedRows& rows, Output& output);

// The number of bytes each of the above writes for a `width` x `height`
// picture.
std::uint64_t ListingSize(std::string_view pictureName, std::uint8_t code, std::int32_t width,
                          std::int32_t height);
std::uint64_t CSourceSize(const CSourceNotes& notes, std::int32_t width, std::int32_t height);
std::uint64_t RawSize(std::int32_t width, std::int32_t height);

}  // namespace cli
