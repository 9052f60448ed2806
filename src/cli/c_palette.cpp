#include "cli/c_palette.h"

#include "cli/c_symbol.h"
#include "core/hex_listing.h"
#include "core/pack_pixel.h"
#include "core/pixel_bytes.h"

namespace cli {

std::string PaletteBytes(const std::vector<core::Bgr24>& palette,
                         const core::PixelEncoding& encoding) {
  const core::PixelPacker packer = core::PixelPacker::For(*encoding.format);
  const std::size_t bytes = core::BytesPerPixel(*encoding.format);
  std::string out(palette.size() * bytes, '\0');
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const core::Bgr24& colour = palette[i];
    core::StorePixel(packer.Pack(colour.blue, colour.green, colour.red), bytes, encoding.byteOrder,
                     reinterpret_cast<std::uint8_t*>(out.data() + i * bytes));
  }
  return out;
}

std::vector<core::Bgr24> ShownPalette(const std::vector<core::Bgr24>& palette,
                                      const core::PixelEncoding& encoding) {
  const std::string bytes = PaletteBytes(palette, encoding);
  const std::size_t size = core::BytesPerPixel(*encoding.format);
  std::vector<core::Bgr24> shown;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const auto* at = reinterpret_cast<const std::uint8_t*>(bytes.data() + i * size);
    shown.push_back(
        core::Shown(*encoding.format, core::LoadPixel(at, size, encoding.byteOrder)).colour);
  }
  return shown;
}

std::string CPaletteName(const OutputNotes& notes) {
  return core::IsIndexed(*notes.pixels.format) ? notes.symbol + "_palette" : "";
}

namespace {

std::string CountMacro(const OutputNotes& notes) {
  return CMacroName(notes.symbol, "_PALETTE_COLOURS");
}

}  // namespace

std::string CPaletteMacro(const OutputNotes& notes) {
  if (!core::IsIndexed(*notes.pixels.format)) return "";
  const core::PixelFormat& format = *notes.paletteEncoding.format;
  const std::size_t size = core::BytesPerPixel(format);
  std::string text = "\n/* Entry i of " + CPaletteName(notes) +
                     " is the colour of index i: " + std::string(format.name) + " (" +
                     core::BitPlaces(format) + "), " + std::to_string(size) +
                     (size == 1 ? " byte" : " bytes") + " a colour";
  if (size > 1)
    text +=
        std::string(", ") + std::string(core::NameOf(notes.paletteEncoding.byteOrder).description);
  return text + ". */\n#define " + CountMacro(notes) + " " + std::to_string(notes.palette.size()) +
         "\n";
}

std::string CPaletteArray(const OutputNotes& notes) {
  if (!core::IsIndexed(*notes.pixels.format)) return "";
  return CPaletteName(notes) + "[" + CountMacro(notes) + " * " +
         std::to_string(core::BytesPerPixel(*notes.paletteEncoding.format)) + "]";
}

std::string CPaletteEntries(const OutputNotes& notes, std::string_view indent) {
  if (!core::IsIndexed(*notes.pixels.format)) return "";
  const std::size_t size = core::BytesPerPixel(*notes.paletteEncoding.format);
  const std::string bytes = PaletteBytes(notes.palette, notes.paletteEncoding);
  std::string text;
  std::string line(core::RowLineCapacity(size), ' ');
  for (std::size_t i = 0; i < notes.palette.size(); ++i) {
    char* end = core::FormatPackedRow(
        reinterpret_cast<const std::uint8_t*>(bytes.data() + i * size), size, line.data());
    text.append(indent).append(line.data(), static_cast<std::size_t>(end - line.data()));
    text += '\n';
  }
  return text;
}

}  // namespace cli
