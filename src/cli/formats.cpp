/*
 * Writes packed rows as a hex listing, a C source, an X bitmap, a binary PBM or bare bytes, and
 * works out the length of each output from the notes and the shape alone. The writers take rows
 * from PackedRows strictly in order, running on from one frame into the next. Writers and size
 * functions share the builders of heads, tails and indents, but the loops are counted separately,
 * so a change to what a loop writes needs the same change in its size function.
 */
#include "cli/formats.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "cli/c_palette.h"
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
    // The cast matters where char is signed: a byte of 0x80 or more, as in UTF-8 names, would be
    // negative there and count as a control character.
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
// (most significant byte first)": how a pixel is stored; "mono (grey bit 0),
// 8 pixels a byte, most significant bit first" for pixels below a byte.
std::string StoredAs(const core::PixelEncoding& pixels, const core::RowLayout& layout) {
  const core::PixelFormat& format = *pixels.format;
  std::string text = std::string(format.name) + " (" + core::BitPlaces(format) + "), ";
  // Below a byte the count is of pixels in a byte: 2 bits a pixel give 8 / 2 = 4. Pages have a
  // fixed wording, so the layout's bit order is named only for rows.
  if (core::IsBelowAByte(format)) {
    text += std::to_string(8 / format.bitsPerPixel) + " pixels a byte, ";
    text += layout.scan == core::Scan::Pages
                ? "in pages of 8 rows, a byte a column with the top row in bit 0"
                : std::string(core::NameOf(layout.bitOrder).description);
    return text;
  }
  text += Count(core::BytesPerPixel(format), "byte") + " a pixel";
  // Byte order means nothing for a pixel of a single byte, so it is named only from two bytes up.
  if (core::BytesPerPixel(format) > 1) {
    text += ", ";
    text += core::NameOf(pixels.byteOrder).description;
  }
  return text;
}

// Each Dithering value that can reach a C source needs a row here, since the CSource constructor
// uses the row it finds without testing for the end.
constexpr std::pair<Dithering, std::string_view> kDitheredNotes[] = {
    {Dithering::Off, ""},
    {Dithering::FloydSteinberg, ", dithered"},
    {Dithering::Atkinson, ", dithered (Atkinson)"},
    {Dithering::Ordered, ", dithered (ordered)"}};

// The parts of a C source, in order: the comment, the guard's start, the
// includes, the macros, the arrays' declarations and the start of the
// pixels' definition; then the rows; then the palette's definition, if any,
// and the ends.
// How the header line of a frame's block names it.
std::string FrameName(const OutputNotes& notes, std::size_t frame) {
  if (notes.frames == 1) return notes.pictureName;
  return notes.pictureName + ", frame " + std::to_string(frame) + " of " +
         std::to_string(notes.frames);
}

// Holds the text that surrounds the rows of a C source. The order of the members matters: they are
// initialized as declared, and rowBytes copies widthMacro or rowMacro, so it must stay below both.
// An empty framesMacro, pagesMacro or paletteDeclarator means that the source has no such part,
// and the methods test for that.
struct CSource {
  std::string comment;
  std::string guard;
  std::string implementation;  // the macro that selects the unit holding the arrays
  std::string widthMacro;
  std::string heightMacro;
  std::string rowMacro;
  std::string pagesMacro;           // of a picture in pages, else ""
  std::string framesMacro;          // of an animation, else ""
  std::string rowBytes;             // the macro that gives the bytes of a row in the array's size
  std::vector<std::string> arrays;  // the arrays' names, the pixels first
  std::string declarator;           // of the pixels: "const uint8_t logo[...] attributes"
  std::string paletteDeclarator;    // of an indexed format's palette, else ""

  CSource(const OutputNotes& notes, const core::PackedShape& shape)
      : guard(CMacroName(notes.symbol, "_H")),
        implementation(CMacroName(notes.symbol, "_IMPLEMENTATION")),
        widthMacro(CMacroName(notes.symbol, "_WIDTH")),
        heightMacro(CMacroName(notes.symbol, "_HEIGHT")),
        rowMacro(CMacroName(notes.symbol, "_BYTES_PER_ROW")),
        pagesMacro(notes.layout.scan == core::Scan::Pages ? CMacroName(notes.symbol, "_PAGES")
                                                          : ""),
        framesMacro(notes.frames > 1 ? CMacroName(notes.symbol, "_FRAMES") : ""),
        // A row of one byte a pixel is as many bytes as the picture is wide.
        rowBytes(shape.bytesPerRow == static_cast<std::size_t>(shape.width) ? widthMacro
                                                                            : rowMacro) {
    const bool pages = notes.layout.scan == core::Scan::Pages;
    // Puts the comment together from left to right, each optional part bringing its own leading
    // comma. Five frames of 16 x 16 pixels at two bytes each start "NAME: 5 frames of 16 x 16
    // pixels in ..." and go on to "32 bytes a row, top row first".
    comment = CommentText(notes.givenName) + ": " +
              (framesMacro.empty() ? "" : Count(notes.frames, "frame") + " of ") +
              std::to_string(shape.width) + " x " + std::to_string(shape.height) + " pixels in " +
              StoredAs(notes.pixels, notes.layout) + ", " + Count(shape.bytesPerRow, "byte") +
              (pages ? " a page, top page first" : " a row, top row first");
    const std::string palette = CPaletteName(notes);
    if (!palette.empty()) comment += ", indices into " + palette;
    // Formats are compared by address, so this holds only if notes.pixels.format points at the
    // very entry that FormatNamed returns. The threshold is told only where it shaped the pixels
    // and is not the default.
    if (notes.pixels.format == &core::FormatNamed("mono") && notes.dithering == Dithering::Off &&
        notes.threshold != kDefaultThreshold) {
      comment += ", 1 from luma " + std::to_string(notes.threshold);
    }
    if (notes.invert) comment += ", inverted (0 is white)";
    comment += std::ranges::find(kDitheredNotes, notes.dithering,
                                 &std::pair<Dithering, std::string_view>::first)
                   ->second;
    if (notes.background) {
      // Room for six hex digits and the terminating null. Red is printed first, whatever the order
      // in Bgr24: red 255, green 128, blue 0 gives "FF8000".
      char colour[8];
      std::snprintf(colour, sizeof colour, "%02X%02X%02X", notes.background->red,
                    notes.background->green, notes.background->blue);
      comment += std::string(", transparency over #") + colour;
    }
    if (!notes.edits.empty()) comment += ", edits: " + notes.edits;
    const std::string attributes = CAttributes(notes.storage);
    arrays.push_back(notes.symbol);
    // The frame count is the outer dimension, so symbol[i] is one whole frame. The inner size is
    // rows, or pages, times the bytes of each: 128 x 64 pixels in pages of 8 rows are 8 pages of
    // 128 bytes, written as the pages macro times the width macro.
    declarator =
        "const uint8_t " + notes.symbol + (framesMacro.empty() ? "" : "[" + framesMacro + "]") +
        "[" + (pagesMacro.empty() ? heightMacro : pagesMacro) + " * " + rowBytes + "]" + attributes;
    if (!palette.empty()) {
      arrays.push_back(palette);
      paletteDeclarator = "const uint8_t " + CPaletteArray(notes) + attributes;
    }
  }

  // Gives everything up to the opening brace of the pixel array. Static arrays are defined
  // straight inside the include guard. Otherwise the guard holds extern declarations, and the
  // definitions go into an #ifdef nested in it, which Tail must close as well.
  std::string Head(const OutputNotes& notes, const core::PackedShape& shape) const {
    const CStorage& storage = notes.storage;
    const std::string head =
        "/* " + comment + ". Made by bmp2hex. */\n" +
        CStorageNote(storage, arrays, implementation) + "#ifndef " + guard + "\n#define " + guard +
        "\n\n#include <stdint.h>\n" + CIncludes(storage) + "\n" +
        Define(widthMacro, std::to_string(shape.width)) +
        Define(heightMacro, std::to_string(shape.height)) +
        Define(rowMacro, std::to_string(shape.bytesPerRow)) +
        (pagesMacro.empty() ? "" : Define(pagesMacro, std::to_string(shape.rows))) +
        (framesMacro.empty() ? "" : Define(framesMacro, std::to_string(notes.frames))) +
        CPaletteMacro(notes) + "\n";
    if (storage.isStatic) return head + "static " + declarator + " = {\n";
    // The extern declarations also matter to the definitions after them: in C++ a const array at
    // namespace scope is private to its unit unless it was declared extern before.
    std::string declarations;
    for (const std::string* array : {&declarator, &paletteDeclarator}) {
      if (!array->empty()) declarations += "extern " + *array + ";\n";
    }
    return head + declarations + "\n#ifdef " + implementation + "\n" + declarator + " = {\n";
  }

  // What follows the rows: the palette's definition, if any, and the ends.
  std::string Tail(const OutputNotes& notes) const {
    // Closes what Head opened, so both must branch on isStatic alike: one #endif for the guard,
    // and a second for the implementation block. The palette comes before them and so falls under
    // the same condition as the pixels.
    const bool isStatic = notes.storage.isStatic;
    std::string text = "};\n";
    if (!paletteDeclarator.empty()) {
      text.append(isStatic ? "\nstatic " : "\n")
          .append(paletteDeclarator)
          .append(" = {\n")
          .append(CPaletteEntries(notes, kIndent))
          .append("};\n");
    }
    return text.append(isStatic ? "#endif\n" : "#endif\n#endif\n");
  }

  // Where the rows of a frame stand: an animation's in braces of their own.
  std::string_view RowIndent() const { return framesMacro.empty() ? kIndent : kFrameIndent; }
  std::string_view FrameStart() const { return framesMacro.empty() ? "" : kFrameStart; }
  std::string_view FrameEnd() const { return framesMacro.empty() ? "" : kFrameEnd; }

  static constexpr std::string_view kIndent = "    ";
  static constexpr std::string_view kFrameIndent = "        ";
  static constexpr std::string_view kFrameStart = "    {\n";
  // C and C++ allow a comma after the last item of an initializer, so the last frame needs no case
  // of its own.
  static constexpr std::string_view kFrameEnd = "    },\n";

 private:
  static std::string Define(const std::string& macro, const std::string& value) {
    return "#define " + macro + " " + value + "\n";
  }
};

// Every packed row as a line of "0xNN, " cells after `indent`, LF ended.
void WriteHexRows(PackedRows& rows, std::string_view indent, Output& output) {
  const core::PackedShape& shape = rows.Shape();
  // One buffer serves all rows. The indent is put in once, and each row overwrites only the cells
  // behind it.
  std::string line(indent.size() + core::RowLineCapacity(shape.bytesPerRow), ' ');
  line.replace(0, indent.size(), indent);
  for (std::int32_t y = 0; y < shape.rows; ++y) {
    char* end = core::FormatPackedRow(rows.Next(), shape.bytesPerRow, line.data() + indent.size());
    *end++ = '\n';
    // Writes up to end, not the whole buffer, whose size is a capacity and not the length of the
    // line.
    output.Write(std::string_view(line.data(), static_cast<std::size_t>(end - line.data())));
  }
}

std::uint64_t HexRowsSize(const core::PackedShape& shape, std::string_view indent) {
  // The 1 is the line feed. With cells of six characters, 16 bytes after an indent of 4 make 4 +
  // 96 + 1 = 101.
  const std::uint64_t row = indent.size() + shape.bytesPerRow * core::kHexCellSize + 1;
  // A negative row count becomes 0 before the cast, which would turn it into a huge number; the
  // loop of WriteHexRows likewise writes nothing for it.
  return static_cast<std::uint64_t>(std::max(shape.rows, 0)) * row;
}

constexpr std::string_view kXbmIndent = "   ";
constexpr std::string_view kXbmTail = "};\n";

std::string XbmHead(const OutputNotes& notes, const core::PackedShape& shape) {
  // The suffixes are added to the symbol as they are, not through CMacroName, because readers of X
  // bitmaps look for the lower-case _width, _height and _bits.
  return "#define " + notes.symbol + "_width " + std::to_string(shape.width) + "\n#define " +
         notes.symbol + "_height " + std::to_string(shape.height) + "\nstatic unsigned char " +
         notes.symbol + "_bits[] = {\n";
}

std::string PbmHead(const core::PackedShape& shape) {
  // Exactly one line feed may follow the height: a reader takes the very next byte as pixels.
  return "P4\n" + std::to_string(shape.width) + " " + std::to_string(shape.height) + "\n";
}

}  // namespace

void WriteListing(PackedRows& rows, const OutputNotes& notes, Output& output) {
  const core::PackedShape& shape = rows.Shape();
  for (std::size_t frame = 0; frame < notes.frames; ++frame) {
    if (frame > 0) output.WriteLine("");
    // The row callback ignores the row number and formats whatever row comes next, so it relies on
    // being called once a row, from the top down.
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
  // Needs at least one frame, as 0 - 1 would wrap round. Five frames have four empty lines between
  // them, 8 bytes.
  std::uint64_t size = (notes.frames - 1) * kEmptyLine;
  // Added up frame by frame because the header lines differ in length: "frame 10" is a character
  // longer than "frame 9".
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
  for (std::size_t frame = 0; frame < notes.frames; ++frame) {
    output.Write(source.FrameStart());
    WriteHexRows(rows, source.RowIndent(), output);
    output.Write(source.FrameEnd());
  }
  output.Write(source.Tail(notes));
}

std::uint64_t CSourceSize(const OutputNotes& notes, const core::PackedShape& shape) {
  const CSource source(notes, shape);
  // Unlike the blocks of a listing, those of a C source carry no frame number, so one size serves
  // every frame and can be multiplied.
  const std::uint64_t frame = source.FrameStart().size() + HexRowsSize(shape, source.RowIndent()) +
                              source.FrameEnd().size();
  return source.Head(notes, shape).size() + notes.frames * frame + source.Tail(notes).size();
}

void WriteXbm(PackedRows& rows, const OutputNotes& notes, Output& output) {
  output.Write(XbmHead(notes, rows.Shape()));
  // The rows go out as packed: bit order and the meaning of 1 must already be those of the format,
  // since nothing here converts them.
  WriteHexRows(rows, kXbmIndent, output);
  output.Write(kXbmTail);
}

std::uint64_t XbmSize(const OutputNotes& notes, const core::PackedShape& shape) {
  return XbmHead(notes, shape).size() + HexRowsSize(shape, kXbmIndent) + kXbmTail.size();
}

void WritePbm(PackedRows& rows, const OutputNotes& notes, Output& output) {
  output.Write(PbmHead(rows.Shape()));
  // After the text header the body is the same as raw output, which is why PbmSize adds RawSize.
  WriteRaw(rows, notes, output);
}

std::uint64_t PbmSize(const OutputNotes& notes, const core::PackedShape& shape) {
  return PbmHead(shape).size() + RawSize(notes, shape);
}

void WriteRaw(PackedRows& rows, const OutputNotes& notes, Output& output) {
  const core::PackedShape& shape = rows.Shape();
  // The shape is that of a single frame, so five frames of 64 rows take 320 calls of Next().
  const std::uint64_t count = notes.frames * static_cast<std::uint64_t>(std::max(shape.rows, 0));
  for (std::uint64_t y = 0; y < count; ++y) {
    output.Write(std::string_view(reinterpret_cast<const char*>(rows.Next()), shape.bytesPerRow));
  }
}

std::uint64_t RawSize(const OutputNotes& notes, const core::PackedShape& shape) {
  return notes.frames * shape.Bytes();
}

}  // namespace cli
