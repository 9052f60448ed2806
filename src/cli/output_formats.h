#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/formats.h"
#include "cli/output.h"
#include "cli/packed_rows.h"
#include "core/bit_rows.h"
#include "core/packed_shape.h"

namespace cli {

// One output format: a row of kOutputFormats.
struct OutputFormat {
  std::string_view name;       // --format's value
  std::string_view extension;  // of the files --output-dir writes
  std::string_view help;       // what --help says of it, lines apart by '\n'
  // Why a picture of no pixels cannot be written in this format, or "" when
  // it gives an empty output.
  std::string_view refusesEmpty;
  bool namesArray = false;   // --symbol names what it writes
  bool placesArray = false;  // --static, --progmem, --section and --align say where it goes
  std::uint64_t (*size)(const OutputNotes&, const core::PackedShape&) = nullptr;
  void (*write)(PackedRows&, const OutputNotes&, Output&) = nullptr;
  // The extensions of -o FILE, apart by spaces, that pick this format when
  // -f is not given.
  std::string_view pickedBy;
  // Bytes that a terminal would show as garbage: refused there.
  bool binary = false;
  // For a file of 1-bit pictures whose 1 is black: the order of the bits in
  // its rows. It takes mono pixels alone.
  std::optional<core::BitOrder> blackBits{};
};

// Every output format, the default first. Adding one is a row here, its
// writer and its test cases.
inline constexpr std::array<OutputFormat, 5> kOutputFormats{{
    {"listing", ".txt",
     "\"0xNN, \" per byte, a line a row under a four-line header, lines\n"
     "ending in CR LF: byte for byte what the window saves",
     "", false, false, ListingSize, WriteListing, "", false, std::nullopt},
    {"c", ".h",
     "a C/C++ source: #include <stdint.h>, NAME_WIDTH, NAME_HEIGHT,\n"
     "NAME_BYTES_PER_ROW and const uint8_t NAME[] (LF line ends),\n"
     "declared extern and defined where NAME_IMPLEMENTATION is\n"
     "defined (or static with --static)",
     "a C array cannot be", true, true, CSourceSize, WriteCSource, ".h .c", false, std::nullopt},
    {"raw", ".bin", "the bytes alone, top row first", "", false, false, RawSize, WriteRaw,
     ".bin .raw", true, std::nullopt},
    {"xbm", ".xbm", "an X bitmap (mono, 1 black, least significant bit first)",
     "an X bitmap cannot be", true, false, XbmSize, WriteXbm, ".xbm", false,
     core::BitOrder::LsbFirst},
    {"pbm", ".pbm", "a binary PBM (P4: mono, 1 black, most significant bit\nfirst)",
     "a PBM cannot be", false, false, PbmSize, WritePbm, ".pbm", true, core::BitOrder::MsbFirst},
}};

inline constexpr const OutputFormat& kDefaultOutputFormat = kOutputFormats.front();

// The format named `name` (any case), or nullptr.
const OutputFormat* FindOutputFormat(std::string_view name);

// The extensions in `format.pickedBy`.
std::vector<std::string_view> PickingExtensions(const OutputFormat& format);

// The format that a file named `path` is written in when -f is not given: the
// one its extension (any case) picks, else the default.
const OutputFormat& FormatForFileName(std::string_view path);

}  // namespace cli
