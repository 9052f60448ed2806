#include "cli/conversion.h"

#include <stdexcept>
#include <system_error>

#include "bmp/bmp_decoder.h"
#include "cli/c_palette.h"
#include "cli/c_symbol.h"
#include "cli/edited_picture.h"
#include "cli/formats.h"
#include "cli/indexed_picture.h"
#include "cli/output.h"
#include "cli/picture_reader.h"
#include "cli/preview_png.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

// What the C array of a picture from standard input is called without --symbol.
constexpr std::string_view kStandardInputSymbol = "picture";
constexpr std::string_view kPreviewExtension = ".preview.png";

// The name as given where the current folder is gone (deleted since the run
// began), which a relative name could not be read from anyway.
std::string AbsoluteName(const std::string& input) {
  std::error_code error;
  const fs::path absolute = fs::absolute(fs::path(input), error);
  return (error ? fs::path(input) : absolute).lexically_normal().string();
}

fs::path WithExtension(fs::path path, std::string_view extension) { return path += extension; }

}  // namespace

Recipe RecipeOf(const Options& options) {
  return {{options.pixels, options.dither, options.background, options.layout, options.threshold,
           options.invert},
          options.format,
          options.paletteEncoding,
          options.edits,
          options.cStorage,
          options.verbosity != Verbosity::Quiet && !options.background &&
              core::BitsOf(*options.pixels.format, core::Channel::Alpha) == 0};
}

std::vector<Conversion> PlanConversions(const Options& options) {
  std::vector<Conversion> plan;
  for (const std::string& input : options.inputs) {
    const bool standardInput = input == kStandardInput;
    const fs::path stem = fs::path(input).stem();
    Conversion conversion{input,
                          options.headerName.value_or(standardInput ? input : AbsoluteName(input)),
                          options.headerName.value_or(input),
                          options.symbol.value_or(standardInput ? std::string(kStandardInputSymbol)
                                                                : CSymbolFromStem(stem.string())),
                          {},
                          {},
                          options.paletteFile.value_or("")};
    if (options.outputDir) {
      const fs::path base = fs::path(*options.outputDir) / stem;
      conversion.destination = WithExtension(base, options.format->extension);
      if (options.preview) conversion.preview = WithExtension(base, kPreviewExtension);
    } else {
      if (options.output && *options.output != "-") conversion.destination = *options.output;
      if (options.previewFile) {
        conversion.preview = *options.previewFile;
      } else if (options.preview) {
        conversion.preview =
            WithExtension(fs::path(conversion.destination).replace_extension(), kPreviewExtension);
      }
    }
    plan.push_back(std::move(conversion));
  }
  return plan;
}

PictureSize RunConversion(const Conversion& conversion, const Recipe& recipe) {
  // The picture is decoded, or for one read row by row its headers are
  // checked, before any output is opened, so a bad picture never touches an
  // earlier output. A file that changes while its rows are read fails the
  // conversion before Commit, which leaves a replaced file as it was.
  const Packing& packing = recipe.packing;
  const core::PixelFormat& format = *packing.encoding.format;
  const bool keepsAlpha = packing.background || recipe.noteTransparency ||
                          core::BitsOf(format, core::Channel::Alpha) > 0;
  const std::string input = conversion.input.string();
  const bmp::Alpha alpha = keepsAlpha ? bmp::Alpha::Keep : bmp::Alpha::Drop;
  // Edits need the picture whole; without them its rows stream through.
  bmp::PictureRows picture =
      recipe.edits.Any()
          ? bmp::PictureRows(EditedPicture(ReadPicture(input, alpha), recipe.edits,
                                           packing.background.value_or(core::Bgr24{})))
          : ReadPicture(input, alpha);
  PictureSize size{picture.Width(), picture.Height()};
  if (size.width <= 0 || size.height <= 0) {
    if (!recipe.format->refusesEmpty.empty()) {
      throw std::runtime_error("the picture is empty (0 x 0), and " +
                               std::string(recipe.format->refusesEmpty));
    }
    if (!conversion.preview.empty()) {
      throw std::runtime_error("the picture is empty (0 x 0): there is nothing to preview");
    }
  }
  // An indexed format's palette goes before its first row, so the picture is
  // read whole first.
  std::optional<IndexedPicture> indexed;
  if (core::IsIndexed(format)) {
    indexed = IndexPicture(picture, format.bitsPerPixel,
                           picture.HasAlpha() ? packing.background : std::nullopt);
  }

  const OutputNotes notes{
      conversion.headerName,  conversion.givenName,
      conversion.symbol,      packing.encoding,
      packing.dithering,      picture.HasAlpha() ? packing.background : std::nullopt,
      packing.layout,         indexed ? indexed->palette : std::vector<core::Bgr24>{},
      recipe.paletteEncoding, packing.threshold,
      packing.invert,         edit::Describe(recipe.edits),
      recipe.cStorage};
  const core::PackedShape shape =
      core::PackedShape::Of(packing.encoding, size.width, size.height, packing.layout);
  Output output(conversion.destination, recipe.format->size(notes, shape));
  std::optional<Output> previewFile;
  // A PNG's size is known only once it is compressed.
  if (!conversion.preview.empty()) previewFile.emplace(conversion.preview, std::nullopt);
  std::optional<Output> paletteFile;
  const std::string paletteBytes = PaletteBytes(notes.palette, recipe.paletteEncoding);
  if (!conversion.palette.empty()) paletteFile.emplace(conversion.palette, paletteBytes.size());
  // A file rewritten in place is cut when its first bytes are written, and
  // cannot be given back after that; so the picture is read whole first,
  // where a read that fails (a file cut short meanwhile) leaves it untouched.
  // (An indexed picture has been read whole already.)
  if (!indexed && (output.RewritesInPlace() || (previewFile && previewFile->RewritesInPlace()) ||
                   (paletteFile && paletteFile->RewritesInPlace()))) {
    picture.ReadWhole();
  }
  PackedRows rows(picture, packing, indexed ? &*indexed : nullptr);
  std::optional<PreviewPng> preview;
  if (previewFile) {
    preview.emplace(*previewFile, size.width, size.height, packing.encoding,
                    ShownPalette(notes.palette, recipe.paletteEncoding));
    rows.Watch([&preview](const std::uint8_t* row) { preview->Row(row); });
  }
  recipe.format->write(rows, notes, output);
  if (preview) preview->Finish();
  if (paletteFile) paletteFile->Write(paletteBytes);
  output.Commit();
  if (previewFile) previewFile->Commit();
  if (paletteFile) paletteFile->Commit();
  size.droppedTransparency = indexed ? indexed->droppedTransparency : rows.DroppedTransparency();
  return size;
}

}  // namespace cli
