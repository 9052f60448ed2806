#include "cli/formats.h"

#include <cstdio>

#include "cli/c_symbol.h"
#include "core/bgr_layout.h"
#include "core/hex_listing.h"

namespace cli {
namespace {

std::string_view LayoutName(std::uint8_t code) {
  const core::BgrLayout* layout = core::FindBgrLayout(code);
  return layout != nullptr ? layout->name : std::string_view();
}

// "blue bits 7-5, green 4-2, red 1-0" for BGR_332.
std::string BitPlaces(const core::BgrLayout& layout) {
  std::string text;
  int top = 7;
  const std::pair<const char*, int> channels[] = {
      {"blue bits ", layout.blueBits}, {", green ", layout.greenBits}, {", red ", layout.redBits}};
  for (const auto& [label, bits] : channels) {
    text += label + std::to_string(top) + "-" + std::to_string(top - bits + 1);
    top -= bits;
  }
  return text;
}

// `text` made safe inside a C block comment on one line: no comment start or
// end, no trigraph, no line break or other control character.
std::string CommentText(std::string_view text) {
  std::string safe;
  for (const char c : text) {
    const bool control = static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    const char before = safe.empty() ? ' ' : safe.back();
    if ((c == '/' && before == '*') || (c == '*' && before == '/') || (c == '?' && before == '?')) {
      safe += ' ';
    }
    safe += control ? '?' : c;
  }
  return safe;
}

// Every row of a C source is indented, and the array and guard close below.
constexpr std::string_view kCIndent = "    ";
constexpr std::string_view kCTail = "};\n\n#endif\n";

std::string CHead(const CSourceNotes& notes, std::int32_t width, std::int32_t height) {
  const std::string widthMacro = CMacroName(notes.symbol, "_WIDTH");
  const std::string heightMacro = CMacroName(notes.symbol, "_HEIGHT");
  const std::string guard = CMacroName(notes.symbol, "_H");
  std::string layout(LayoutName(notes.code));
  if (const core::BgrLayout* row = core::FindBgrLayout(notes.code)) {
    layout += " (" + BitPlaces(*row) + ")";
  }
  std::string comment = CommentText(notes.pictureName) + ": " + std::to_string(width) + " x " +
                        std::to_string(height) + " pixels, one byte each in " + layout +
                        ", top row first";
  if (notes.dithering == Dithering::FloydSteinberg) comment += ", dithered";
  if (notes.background) {
    char colour[8];
    std::snprintf(colour, sizeof colour, "%02X%02X%02X", notes.background->red,
                  notes.background->green, notes.background->blue);
    comment += std::string(", transparency over #") + colour;
  }
  return "/* " + comment + ". Made by bmp2hex. */\n" + "#ifndef " + guard + "\n#define " + guard +
         "\n\n#include <stdint.h>\n\n#define " + widthMacro + " " + std::to_string(width) +
         "\n#define " + heightMacro + " " + std::to_string(height) + "\n\nconst uint8_t " +
         notes.symbol + "[" + heightMacro + " * " + widthMacro + "] = {\n";
}

}  // namespace

void WriteListing(PackedRows& rows, std::string_view pictureName, std::uint8_t code,
                  Output& output) {
  const std::int32_t width = rows.Width();
  core::BuildListingLines(
      pictureName, LayoutName(code), width, rows.Height(),
      [&rows, width](std::int32_t, char* line) {
        return core::FormatPackedRow(rows.Next(), width, line);
      },
      [&output](std::string_view line) { output.WriteLine(line); });
}

void WriteCSource(PackedRows& rows, const CSourceNotes& notes, Output& output) {
  const std::int32_t width = rows.Width();
  output.Write(CHead(notes, width, rows.Height()));
  std::string line(kCIndent.size() + core::RowLineCapacity(width), ' ');
  for (std::int32_t y = 0; y < rows.Height(); ++y) {
    char* end = core::FormatPackedRow(rows.Next(), width, line.data() + kCIndent.size());
    *end++ = '\n';
    output.Write(std::string_view(line.data(), static_cast<std::size_t>(end - line.data())));
  }
  output.Write(kCTail);
}

void WriteRaw(PackedRows& rows, Output& output) {
  const auto width = static_cast<std::size_t>(rows.Width());
  for (std::int32_t y = 0; y < rows.Height(); ++y) {
    output.Write(std::string_view(reinterpret_cast<const char*>(rows.Next()), width));
  }
}

std::uint64_t ListingSize(std::string_view pictureName, std::uint8_t code, std::int32_t width,
                          std::int32_t height) {
  return core::HexListingFileSize(pictureName, LayoutName(code), width, height);
}

std::uint64_t CSourceSize(const CSourceNotes& notes, std::int32_t width, std::int32_t height) {
  const std::uint64_t row = kCIndent.size() + RawSize(width, 1) * core::kHexCellSize + 1;
  return CHead(notes, width, height).size() + RawSize(1, height) * row + kCTail.size();
}

std::uint64_t RawSize(std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0) return 0;
  return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
}

}  // namespace cli
