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

std::vector<bmp::PictureRows> OnlyFrame(std::vector<bmp::PictureRows> frames, std::size_t frame) {
  if (frame >= frames.size()) {
    throw std::runtime_error("--frame " + std::to_string(frame) + " is past its frames: it has " +
                             std::to_string(frames.size()) +
                             (frames.size() == 1
                                  ? " frame, number 0"
                                  : " frames, 0 to " + std::to_string(frames.size() - 1)));
  }
  std::vector<bmp::PictureRows> one;
  one.push_back(std::move(frames[frame]));
  return one;
}

// Why `format` cannot write the `count` frames of an animation, or "".
std::string WhyNotFrames(const OutputFormat& format, const core::PixelFormat& pixels,
                         std::size_t count) {
  if (count == 1) return "";
  const std::string pick = "; pick one of its " + std::to_string(count) + " frames with --frame N";
  if (format.blackBits) return "-f " + std::string(format.name) + " holds one picture" + pick;
  if (core::IsIndexed(pixels)) return "an indexed format packs one picture" + pick;
  return "";
}

}  // namespace

Recipe RecipeOf(const Options& options) {
  return {{options.pixels, options.dither, options.background, options.layout, options.threshold,
           options.invert},
          options.format,
          options.paletteEncoding,
          options.edits,
          options.cStorage,
          options.verbosity != Verbosity::Quiet && !options.background &&
              core::BitsOf(*options.pixels.format, core::Channel::Alpha) == 0,
          options.frame};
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
  std::vector<bmp::PictureRows> frames = ReadPicture(input, alpha);
  if (recipe.frame) frames = OnlyFrame(std::move(frames), *recipe.frame);
  if (const std::string why = WhyNotFrames(*recipe.format, format, frames.size()); !why.empty()) {
    throw std::runtime_error(why);
  }
  // Edits need each frame whole; without them its rows stream through.
  if (recipe.edits.Any()) {
    std::vector<bmp::PictureRows> edited;
    for (bmp::PictureRows& frame : frames) {
      edited.emplace_back(EditedPicture(std::move(frame), recipe.edits,
                                        packing.background.value_or(core::Bgr24{})));
    }
    frames = std::move(edited);
  }
  bmp::PictureRows& picture = frames.front();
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
      recipe.cStorage,        frames.size()};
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
    for (bmp::PictureRows& frame : frames) frame.ReadWhole();
  }
  PackedRows rows(frames, packing, indexed ? &*indexed : nullptr);
  std::optional<PreviewPng> preview;
  if (previewFile) {
    // The frames of an animation one under another.
    const auto height = static_cast<std::int32_t>(static_cast<std::int64_t>(size.height) *
                                                  static_cast<std::int64_t>(frames.size()));
    preview.emplace(*previewFile, size.width, height, packing.encoding,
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
