#include "cli/formats.h"

#include <cstdio>

#include "cli/c_storage.h"
#include "cli/c_symbol.h"
#include "core/hex_listing.h"

namespace cli {
namespace {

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

std::string Count(std::uint64_t count, std::string_view unit) {
  return std::to_string(count) + " " + std::string(unit) + (count == 1 ? "" : "s");
}

// "rgb565 (red bits 15-11, green 10-5, blue 4-0), 2 bytes a pixel, big-endian
// (most significant byte first)": how a pixel is stored.
std::string StoredAs(const core::PixelEncoding& pixels) {
  const core::PixelFormat& format = *pixels.format;
  std::string text = std::string(format.name) + " (" + core::BitPlaces(format) + "), " +
                     Count(core::BytesPerPixel(format), "byte") + " a pixel";
  if (core::BytesPerPixel(format) > 1) {
    text += ", ";
    text += core::NameOf(pixels.byteOrder).description;
  }
  return text;
}

// The parts of a C source, in order: the comment, the guard's start, the
// includes, the macros and the array's declaration; then the rows; then the
// array's and the guard's ends.
struct CSource {
  std::string comment;
  std::string guard;
  std::string implementation;  // the macro that selects the unit holding the array
  std::string widthMacro;
  std::string heightMacro;
  std::string rowMacro;
  std::string rowBytes;  // the macro that gives the bytes of a row in the array's size

  CSource(const OutputNotes& notes, const core::PackedShape& shape)
      : guard(CMacroName(notes.symbol, "_H")),
        implementation(CMacroName(notes.symbol, "_IMPLEMENTATION")),
        widthMacro(CMacroName(notes.symbol, "_WIDTH")),
        heightMacro(CMacroName(notes.symbol, "_HEIGHT")),
        rowMacro(CMacroName(notes.symbol, "_BYTES_PER_ROW")),
        // A row of one byte a pixel is as many bytes as the picture is wide.
        rowBytes(shape.bytesPerRow == static_cast<std::size_t>(shape.width) ? widthMacro
                                                                            : rowMacro) {
    comment = CommentText(notes.givenName) + ": " + std::to_string(shape.width) + " x " +
              std::to_string(shape.height) + " pixels in " + StoredAs(notes.pixels) + ", " +
              Count(shape.bytesPerRow, "byte") + " a row, top row first";
    if (notes.dithering == Dithering::FloydSteinberg) comment += ", dithered";
    if (notes.background) {
      char colour[8];
      std::snprintf(colour, sizeof colour, "%02X%02X%02X", notes.background->red,
                    notes.background->green, notes.background->blue);
      comment += std::string(", transparency over #") + colour;
    }
    if (!notes.edits.empty()) comment += ", edits: " + notes.edits;
  }

  std::string Head(const OutputNotes& notes, const core::PackedShape& shape) const {
    const CStorage& storage = notes.storage;
    const std::string head = "/* " + comment + ". Made by bmp2hex. */\n" +
                             CStorageNote(storage, notes.symbol, implementation) + "#ifndef " +
                             guard + "\n#define " + guard + "\n\n#include <stdint.h>\n" +
                             CIncludes(storage) + "\n" +
                             Define(widthMacro, std::to_string(shape.width)) +
                             Define(heightMacro, std::to_string(shape.height)) +
                             Define(rowMacro, std::to_string(shape.bytesPerRow)) + "\n";
    const std::string declarator = "const uint8_t " + notes.symbol + "[" + heightMacro + " * " +
                                   rowBytes + "]" + CAttributes(storage);
    if (storage.isStatic) return head + "static " + declarator + " = {\n";
    return head + "extern " + declarator + ";\n\n#ifdef " + implementation + "\n" + declarator +
           " = {\n";
  }

  static std::string_view Tail(const OutputNotes& notes) {
    return notes.storage.isStatic ? "};\n#endif\n" : "};\n#endif\n#endif\n";
  }

  static constexpr std::string_view kIndent = "    ";

 private:
  static std::string Define(const std::string& macro, const std::string& value) {
    return "#define " + macro + " " + value + "\n";
  }
};

}  // namespace

void WriteListing(PackedRows& rows, const OutputNotes& notes, Output& output) {
  const core::PackedShape& shape = rows.Shape();
  core::BuildListingLines(
      notes.pictureName, core::EncodingName(notes.pixels), shape,
      [&rows, &shape](std::int32_t, char* line) {
        return core::FormatPackedRow(rows.Next(), shape.bytesPerRow, line);
      },
      [&output](std::string_view line) { output.WriteLine(line); });
}

std::uint64_t ListingSize(const OutputNotes& notes, const core::PackedShape& shape) {
  return core::HexListingFileSize(notes.pictureName, core::EncodingName(notes.pixels), shape);
}

void WriteCSource(PackedRows& rows, const OutputNotes& notes, Output& output) {
  const core::PackedShape& shape = rows.Shape();
  const CSource source(notes, shape);
  output.Write(source.Head(notes, shape));
  std::string line(CSource::kIndent.size() + core::RowLineCapacity(shape.bytesPerRow), ' ');
  for (std::int32_t y = 0; y < shape.rows; ++y) {
    char* end = core::FormatPackedRow(rows.Next(), shape.bytesPerRow,
                                      line.data() + CSource::kIndent.size());
    *end++ = '\n';
    output.Write(std::string_view(line.data(), static_cast<std::size_t>(end - line.data())));
  }
  output.Write(CSource::Tail(notes));
}

std::uint64_t CSourceSize(const OutputNotes& notes, const core::PackedShape& shape) {
  const std::uint64_t row = CSource::kIndent.size() + shape.bytesPerRow * core::kHexCellSize + 1;
  return CSource(notes, shape).Head(notes, shape).size() +
         static_cast<std::uint64_t>(std::max(shape.rows, 0)) * row + CSource::Tail(notes).size();
}

void WriteRaw(PackedRows& rows, const OutputNotes&, Output& output) {
  const core::PackedShape& shape = rows.Shape();
  for (std::int32_t y = 0; y < shape.rows; ++y) {
    output.Write(std::string_view(reinterpret_cast<const char*>(rows.Next()), shape.bytesPerRow));
  }
}

std::uint64_t RawSize(const OutputNotes&, const core::PackedShape& shape) { return shape.Bytes(); }

}  // namespace cli
