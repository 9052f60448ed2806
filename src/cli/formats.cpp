#include "cli/formats.h"

#include <cstdio>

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

// How the header line of a frame's block names it.
std::string FrameName(const OutputNotes& notes, std::size_t frame) {
  if (notes.frames == 1) return notes.pictureName;
  return notes.pictureName + ", frame " + std::to_string(frame) + " of " +
         std::to_string(notes.frames);
}

// The parts of a C source, in order: the comment, the guard's start, the
// includes, the macros and the array's declaration; then the rows; then the
// array's and the guard's ends.
struct CSource {
  std::string comment;
  std::string guard;
  std::string widthMacro;
  std::string heightMacro;
  std::string rowMacro;
  std::string framesMacro;  // of an animation only
  std::string rowBytes;     // the macro that gives the bytes of a row in the array's size
  std::string rowIndent;    // before a row's cells

  CSource(const OutputNotes& notes, const core::PackedShape& shape)
      : guard(CMacroName(notes.symbol, "_H")),
        widthMacro(CMacroName(notes.symbol, "_WIDTH")),
        heightMacro(CMacroName(notes.symbol, "_HEIGHT")),
        rowMacro(CMacroName(notes.symbol, "_BYTES_PER_ROW")),
        framesMacro(notes.frames > 1 ? CMacroName(notes.symbol, "_FRAMES") : ""),
        // A row of one byte a pixel is as many bytes as the picture is wide.
        rowBytes(shape.bytesPerRow == static_cast<std::size_t>(shape.width) ? widthMacro
                                                                            : rowMacro),
        rowIndent(framesMacro.empty() ? kIndent : std::string(kIndent) + std::string(kIndent)) {
    comment = CommentText(notes.pictureName) + ": " +
              (framesMacro.empty() ? "" : Count(notes.frames, "frame") + " of ") +
              std::to_string(shape.width) + " x " + std::to_string(shape.height) + " pixels in " +
              StoredAs(notes.pixels) + ", " + Count(shape.bytesPerRow, "byte") +
              " a row, top row first";
    if (notes.dithering == Dithering::FloydSteinberg) comment += ", dithered";
    if (notes.background) {
      char colour[8];
      std::snprintf(colour, sizeof colour, "%02X%02X%02X", notes.background->red,
                    notes.background->green, notes.background->blue);
      comment += std::string(", transparency over #") + colour;
    }
  }

  std::string Head(const OutputNotes& notes, const core::PackedShape& shape) const {
    return "/* " + comment + ". Made by bmp2hex. */\n" + "#ifndef " + guard + "\n#define " + guard +
           "\n\n#include <stdint.h>\n\n" + Define(widthMacro, std::to_string(shape.width)) +
           Define(heightMacro, std::to_string(shape.height)) +
           Define(rowMacro, std::to_string(shape.bytesPerRow)) +
           (framesMacro.empty() ? "" : Define(framesMacro, std::to_string(notes.frames))) +
           "\nconst uint8_t " + notes.symbol +
           (framesMacro.empty() ? "" : "[" + framesMacro + "]") + "[" + heightMacro + " * " +
           rowBytes + "] = {\n";
  }

  // Around the rows of each frame of an animation.
  std::string_view FrameStart() const { return framesMacro.empty() ? "" : kFrameStart; }
  std::string_view FrameEnd() const { return framesMacro.empty() ? "" : kFrameEnd; }

  static constexpr std::string_view kIndent = "    ";
  static constexpr std::string_view kTail = "};\n#endif\n";
  static constexpr std::string_view kFrameStart = "    {\n";
  static constexpr std::string_view kFrameEnd = "    },\n";

 private:
  static std::string Define(const std::string& macro, const std::string& value) {
    return "#define " + macro + " " + value + "\n";
  }
};

}  // namespace

void WriteListing(PackedRows& rows, const OutputNotes& notes, Output& output) {
  const core::PackedShape& shape = rows.Shape();
  for (std::size_t frame = 0; frame < notes.frames; ++frame) {
    if (frame > 0) output.WriteLine("");
    core::BuildListingLines(
        FrameName(notes, frame), core::EncodingName(notes.pixels), shape,
        [&rows, &shape](std::int32_t, char* line) {
          return core::FormatPackedRow(rows.Next(), shape.bytesPerRow, line);
        },
        [&output](std::string_view line) { output.WriteLine(line); });
  }
}

std::uint64_t ListingSize(const OutputNotes& notes, const core::PackedShape& shape) {
  constexpr std::uint64_t kEmptyLine = 2;  // CR LF
  std::uint64_t size = (notes.frames - 1) * kEmptyLine;
  for (std::size_t frame = 0; frame < notes.frames; ++frame) {
    size +=
        core::HexListingFileSize(FrameName(notes, frame), core::EncodingName(notes.pixels), shape);
  }
  return size;
}

void WriteCSource(PackedRows& rows, const OutputNotes& notes, Output& output) {
  const core::PackedShape& shape = rows.Shape();
  const CSource source(notes, shape);
  output.Write(source.Head(notes, shape));
  const std::size_t indent = source.rowIndent.size();
  std::string line(indent + core::RowLineCapacity(shape.bytesPerRow), ' ');
  for (std::size_t frame = 0; frame < notes.frames; ++frame) {
    output.Write(source.FrameStart());
    for (std::int32_t y = 0; y < shape.rows; ++y) {
      char* end = core::FormatPackedRow(rows.Next(), shape.bytesPerRow, line.data() + indent);
      *end++ = '\n';
      output.Write(std::string_view(line.data(), static_cast<std::size_t>(end - line.data())));
    }
    output.Write(source.FrameEnd());
  }
  output.Write(CSource::kTail);
}

std::uint64_t CSourceSize(const OutputNotes& notes, const core::PackedShape& shape) {
  const CSource source(notes, shape);
  const std::uint64_t row = source.rowIndent.size() + shape.bytesPerRow * core::kHexCellSize + 1;
  const std::uint64_t frame = source.FrameStart().size() +
                              static_cast<std::uint64_t>(std::max(shape.rows, 0)) * row +
                              source.FrameEnd().size();
  return source.Head(notes, shape).size() + notes.frames * frame + CSource::kTail.size();
}

void WriteRaw(PackedRows& rows, const OutputNotes& notes, Output& output) {
  const core::PackedShape& shape = rows.Shape();
  const std::uint64_t count = notes.frames * static_cast<std::uint64_t>(std::max(shape.rows, 0));
  for (std::uint64_t y = 0; y < count; ++y) {
    output.Write(std::string_view(reinterpret_cast<const char*>(rows.Next()), shape.bytesPerRow));
  }
}

std::uint64_t RawSize(const OutputNotes& notes, const core::PackedShape& shape) {
  return notes.frames * shape.Bytes();
}

}  // namespace cli
