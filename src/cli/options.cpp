#include "cli/options.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string_view>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "bmp/input_kinds.h"
#include "cli/c_symbol.h"
#include "cli/choices.h"
#include "cli/edit_options.h"
#include "cli/nearest_name.h"
#include "cli/picture_reader.h"
#include "cli/presets.h"
#include "core/ascii.h"
#include "core/bgr_layout.h"

namespace cli {

// What the options read so far have asked for.
struct ParseState {
  Options options;
  std::optional<core::ByteOrder> byteOrder;  // --byte-order
  bool layoutFixesOrder = false;             // the layout's name ends in le or be
  bool layoutGiven = false;                  // --layout
  bool formatGiven = false;                  // -f, which the output's extension does not override
  const Preset* preset = nullptr;            // --preset
  std::optional<core::BitOrder> bitOrder;    // --bit-order
  std::optional<core::Scan> scan;            // --scan
  bool rowAlignGiven = false;
  bool thresholdGiven = false;
  bool paletteFormatGiven = false;
  std::optional<edit::Fit> fit;  // --fit
};

namespace {

constexpr unsigned kMaxJobs = 256;
constexpr unsigned kMaxRowAlign = 4096;

// "233, 323 or 332": the layouts as people name them.
std::string LayoutChoices() {
  return Choices(core::kBgrLayouts, [](const core::BgrLayout& layout) {
    return std::string(core::LayoutDigits(layout));
  });
}

// The pixel formats that are not one of the window's layouts.
std::span<const core::PixelFormat> OtherFormats() {
  return std::span(core::kPixelFormats).subspan(core::kBgrLayouts.size());
}

void ApplyLayout(ParseState& state, const std::string* value) {
  const std::optional<core::NamedEncoding> named = core::FindPixelEncoding(*value);
  if (!named) {
    throw UsageError(
        "unknown layout '" + *value + "' (use " + LayoutChoices() + ") or pixel format (use " +
        Choices(OtherFormats(),
                [](const core::PixelFormat& format) { return std::string(format.name); }) +
        ")");
  }
  state.options.pixels = named->encoding;
  state.layoutFixesOrder = named->explicitOrder;
  state.layoutGiven = true;
}

// `text` as a whole number from `low` to `high`, or none when it is anything
// else.
std::optional<unsigned> WholeNumber(const std::string& text, unsigned low, unsigned high) {
  unsigned number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || number < low || number > high) {
    return std::nullopt;
  }
  return number;
}

// A whole number from `low` to `high` for `option`.
unsigned Number(const std::string& value, unsigned low, unsigned high, std::string_view option) {
  const std::optional<unsigned> number = WholeNumber(value, low, high);
  if (!number) {
    throw UsageError("--" + std::string(option) + " takes a whole number from " +
                     std::to_string(low) + " to " + std::to_string(high) + ", not '" + value + "'");
  }
  return *number;
}

void ApplyByteOrder(ParseState& state, const std::string* value) {
  state.byteOrder = NamedRow(core::kByteOrders, *value, "--byte-order").order;
}

// The ways of dithering by the names --dither takes.
struct DitheringName {
  Dithering dithering;
  std::string_view name;
};
constexpr DitheringName kDitherings[] = {{Dithering::FloydSteinberg, "floyd-steinberg"},
                                         {Dithering::Atkinson, "atkinson"},
                                         {Dithering::Ordered, "ordered"}};

void ApplyDither(ParseState& state, const std::string* value) {
  state.options.dither = value == nullptr ? Dithering::FloydSteinberg
                                          : NamedRow(kDitherings, *value, "--dither").dithering;
}

void ApplyPaletteFormat(ParseState& state, const std::string* value) {
  const std::optional<core::NamedEncoding> named = core::FindPixelEncoding(*value);
  if (!named || core::IsIndexed(*named->encoding.format) ||
      core::IsBelowAByte(*named->encoding.format)) {
    throw UsageError(
        "--palette-format takes a pixel format of a byte or more without an index "
        "(rgb565, rgb888, argb8888le...), not '" +
        *value + "'");
  }
  state.options.paletteEncoding = named->encoding;
  state.paletteFormatGiven = true;
}

void ApplyFormat(ParseState& state, const std::string* value) {
  state.options.format = FindOutputFormat(*value);
  state.formatGiven = true;
  if (state.options.format == nullptr) {
    throw UsageError("unknown format '" + *value + "' (use " +
                     Choices(kOutputFormats,
                             [](const OutputFormat& format) { return std::string(format.name); }) +
                     ")");
  }
}

void ApplyJobs(ParseState& state, const std::string* value) {
  state.options.jobs = Number(*value, 1, kMaxJobs, "jobs");
}

void ApplyFrame(ParseState& state, const std::string* value) {
  std::size_t frame = 0;
  const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), frame);
  if (error != std::errc() || end != value->data() + value->size() || frame >= bmp::kMaxFrames) {
    throw UsageError("--frame takes a frame's number from 0 (the first) to " +
                     std::to_string(bmp::kMaxFrames - 1) + ", not '" + *value + "'");
  }
  state.options.frame = frame;
}

void ApplyBackground(ParseState& state, const std::string* value) {
  const std::string_view digits =
      value->starts_with('#') ? std::string_view(*value).substr(1) : std::string_view(*value);
  unsigned rgb = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), rgb, 16);
  if (digits.size() != 6 || error != std::errc() || end != digits.data() + digits.size()) {
    throw UsageError("--background takes a colour as six hex digits RRGGBB, not '" + *value + "'");
  }
  state.options.background =
      core::Bgr24{static_cast<std::uint8_t>(rgb), static_cast<std::uint8_t>(rgb >> 8),
                  static_cast<std::uint8_t>(rgb >> 16)};
}

void ApplySymbol(ParseState& state, const std::string* value) {
  if (!IsUsableCSymbol(*value)) {
    throw UsageError("--symbol needs a C identifier that is not a keyword, not '" + *value + "'");
  }
  state.options.symbol = *value;
}

void ApplySection(ParseState& state, const std::string* value) {
  if (!IsUsableSectionName(*value)) {
    throw UsageError("--section takes a name of letters, digits and . _ $ -, not '" + *value + "'");
  }
  state.options.cStorage.section = *value;
}

void ApplyAlign(ParseState& state, const std::string* value) {
  const unsigned align = WholeNumber(*value, 1, kMaxCAlign).value_or(0);
  if (align == 0 || (align & (align - 1)) != 0) {
    throw UsageError("--align takes a power of two from 1 to " + std::to_string(kMaxCAlign) +
                     ", not '" + *value + "'");
  }
  state.options.cStorage.align = align;
}

void ApplyPreview(ParseState& state, const std::string* value) {
  state.options.preview = true;
  if (value != nullptr) state.options.previewFile = *value;
}

// Every option. In the help, "{layouts}", "{extensions}" and "{picked}"
// stand for what the tables say.
constexpr OptionSpec kOptions[] = {
    {"format", 'f', Takes::Value, "F", OptionGroup::Output,
     "the output format, listed below; without -f, the\n"
     "extension of -o FILE picks it:\n"
     "{picked};\n"
     "any other, the default",
     [](ParseState& state, const std::string* value) { ApplyFormat(state, value); }},
    {"output", 'o', Takes::Value, "FILE", OptionGroup::Output,
     "write to FILE (standard output if - or none)",
     [](ParseState& state, const std::string* value) { state.options.output = *value; }},
    {"output-dir", 'd', Takes::Value, "DIR", OptionGroup::Output,
     "write each INPUT to DIR/<name without extension> with\n"
     "{extensions};\n"
     "DIR is created when missing",
     [](ParseState& state, const std::string* value) { state.options.outputDir = *value; }},
    {"name", '\0', Takes::Value, "TEXT", OptionGroup::Output,
     "name the picture TEXT in the listing's header (instead\n"
     "of the input's absolute path, or -) and in the C\n"
     "comment (instead of the input as given)",
     [](ParseState& state, const std::string* value) { state.options.headerName = *value; }},
    {"symbol", '\0', Takes::Value, "NAME", OptionGroup::Output,
     "name the C array NAME (default: the input's name without\n"
     "extension made into a C identifier, logo-2.bmp gives\n"
     "logo_2; standard input gives picture)",
     ApplySymbol},
    {"preview", '\0', Takes::OptionalValue, "FILE", OptionGroup::Output,
     "also write a PNG of what the display will show: each\n"
     "pixel widened back to 8 bits a channel by repeating\n"
     "its kept bits; without FILE, to <output without\n"
     "extension>.preview.png, or with -d to\n"
     "DIR/<name without extension>.preview.png",
     ApplyPreview},
    {"static", '\0', Takes::Nothing, "", OptionGroup::CArrays,
     "make the array static, for a program of one file: every\n"
     "file that includes the source holds a copy of its own",
     [](ParseState& state, const std::string*) { state.options.cStorage.isStatic = true; }},
    {"progmem", '\0', Takes::Nothing, "", OptionGroup::CArrays,
     "keep the array in AVR program memory (PROGMEM, with\n"
     "<avr/pgmspace.h>); read it with pgm_read_byte()",
     [](ParseState& state, const std::string*) { state.options.cStorage.progmem = true; }},
    {"section", '\0', Takes::Value, "NAME", OptionGroup::CArrays,
     "put the array in the linker section NAME (as .extflash),\n"
     "by __attribute__((section))",
     ApplySection},
    {"align", '\0', Takes::Value, "N", OptionGroup::CArrays,
     "align the array's start to N bytes, a power of two (for\n"
     "DMA), by __attribute__((aligned))",
     ApplyAlign},
    {"crop", '\0', Takes::Value, "X,Y,W,H", OptionGroup::Edits,
     "keep the W x H pixels whose top-left pixel is X,Y\n"
     "(0,0 is the picture's top-left corner)",
     [](ParseState& state, const std::string* value) {
       state.options.edits.crop = ParseCrop(*value);
     }},
    {"rotate", '\0', Takes::Value, "DEG", OptionGroup::Edits, "turn clockwise by 90, 180 or 270",
     [](ParseState& state, const std::string* value) {
       state.options.edits.rotation = ParseRotation(*value);
     }},
    {"flip", '\0', Takes::Value, "h|v", OptionGroup::Edits,
     "mirror: h swaps left and right, v top and bottom",
     [](ParseState& state, const std::string* value) {
       state.options.edits.flip = ParseFlip(*value);
     }},
    {"resize", '\0', Takes::Value, "WxH", OptionGroup::Edits,
     "scale to W x H pixels as --fit says (Catmull-Rom\n"
     "cubic, on the stored values, weighted by opacity)",
     [](ParseState& state, const std::string* value) {
       state.options.edits.resize = ParseResize(*value, bmp::kDefaultMaxPixels);
     }},
    {"fit", '\0', Takes::Value, "F", OptionGroup::Edits,
     "how --resize keeps the proportions: contain (the\n"
     "default) fits the whole picture and pads with\n"
     "--background, black without it; cover fills W x H and\n"
     "cuts off what lies past the middle; stretch ignores\n"
     "them",
     [](ParseState& state, const std::string* value) { state.fit = ParseFit(*value); }},
    {"frame", '\0', Takes::Value, "N", OptionGroup::Output,
     "convert only frame N of an animation (0 the first),\n"
     "as a still picture; without it every frame is written",
     ApplyFrame},
    {"layout", 'l', Takes::Value, "L", OptionGroup::Pixels,
     "the pixel format, listed below: one of the window's\n"
     "layouts {layouts} or another",
     ApplyLayout},
    {"byte-order", '\0', Takes::Value, "O", OptionGroup::Pixels,
     "big (the default) or little: the bytes of a pixel\n"
     "wider than a byte most or least significant first",
     ApplyByteOrder},
    {"dither", '\0', Takes::OptionalValue, "WAY", OptionGroup::Pixels,
     "spread each pixel's rounding error so smooth shades do\n"
     "not band: floyd-steinberg (without WAY), atkinson, or\n"
     "ordered (Bayer 4 x 4)",
     ApplyDither},
    {"threshold", '\0', Takes::Value, "N", OptionGroup::Pixels,
     "mono: a pixel is 1 (light) where its luma is at least\n"
     "N, 0 to 255 (default 128)",
     [](ParseState& state, const std::string* value) {
       state.options.threshold = static_cast<std::uint8_t>(Number(*value, 0, 255, "threshold"));
       state.thresholdGiven = true;
     }},
    {"invert", '\0', Takes::Nothing, "", OptionGroup::Pixels,
     "mono, gray2, gray4: store every value the other way\n"
     "round (1 dark), for panels that light a 0",
     [](ParseState& state, const std::string*) { state.options.invert = true; }},
    {"bit-order", '\0', Takes::Value, "B", OptionGroup::Pixels,
     "msb (the default) or lsb: pixels below a byte with the\n"
     "leftmost in the most or least significant bits",
     [](ParseState& state, const std::string* value) {
       state.bitOrder = NamedRow(core::kBitOrders, *value, "--bit-order").order;
     }},
    {"scan", '\0', Takes::Value, "S", OptionGroup::Pixels,
     "rows (the default) or pages: 1-bit pixels in pages of 8\n"
     "rows, each byte a column with the top row in bit 0",
     [](ParseState& state, const std::string* value) {
       state.scan = NamedRow(core::kScans, *value, "--scan").scan;
     }},
    {"row-align", '\0', Takes::Value, "N", OptionGroup::Pixels,
     "pad every row (or page) with 0 bytes to a multiple of N\n"
     "bytes, 1 to 4096 (default 1)",
     [](ParseState& state, const std::string* value) {
       state.options.layout.rowAlign = Number(*value, 1, kMaxRowAlign, "row-align");
       state.rowAlignGiven = true;
     }},
    {"preset", '\0', Takes::Value, "P", OptionGroup::Pixels,
     "the options that suit what reads the bytes, listed\n"
     "below; options given beside it win",
     [](ParseState& state, const std::string* value) {
       state.preset = &NamedRow(kPresets, *value, "--preset");
     }},
    {"palette-format", '\0', Takes::Value, "L", OptionGroup::Pixels,
     "how an indexed format's palette entries are stored, a\n"
     "pixel format of a byte or more (default rgb565)",
     ApplyPaletteFormat},
    {"palette", '\0', Takes::Value, "FILE", OptionGroup::Pixels,
     "also write an indexed format's palette entries to FILE\n"
     "(raw bytes, as --palette-format stores them)",
     [](ParseState& state, const std::string* value) { state.options.paletteFile = *value; }},
    {"background", '\0', Takes::Value, "RRGGBB", OptionGroup::Pixels,
     "lay pixels that are partly or wholly transparent over\n"
     "this colour (and pad --fit contain with it); without\n"
     "it, transparency is dropped and every pixel counts as\n"
     "opaque (a format with alpha keeps the picture's)",
     ApplyBackground},
    {"jobs", 'j', Takes::Value, "N", OptionGroup::Batches,
     "convert N inputs at a time (default: one per core);\n"
     "output and messages keep the inputs' order",
     ApplyJobs},
    {"verbose", 'v', Takes::Nothing, "", OptionGroup::Batches,
     "print \"INPUT -> OUTPUT, W x H\" for every input converted",
     [](ParseState& state, const std::string*) { state.options.verbosity = Verbosity::Verbose; }},
    {"quiet", 'q', Takes::Nothing, "", OptionGroup::Batches,
     "print nothing but errors (no progress line, no notes)",
     [](ParseState& state, const std::string*) { state.options.verbosity = Verbosity::Quiet; }},
    {"help", 'h', Takes::Nothing, "", OptionGroup::Batches, "show this help",
     [](ParseState& state, const std::string*) {
       state.options.action = Options::Action::ShowHelp;
     }},
    {"version", '\0', Takes::Nothing, "", OptionGroup::Batches, "show the version and the licence",
     [](ParseState& state, const std::string*) {
       state.options.action = Options::Action::ShowVersion;
     }},
};

// getopt's code of an option: its letter, or a number past every character
// for an option that is long only.
int CodeOf(const OptionSpec& spec) {
  return spec.shortName != '\0' ? spec.shortName
                                : 256 + static_cast<int>(&spec - std::begin(kOptions));
}

const OptionSpec* SpecOf(int code) {
  const auto found = std::ranges::find_if(
      kOptions, [code](const OptionSpec& spec) { return CodeOf(spec) == code; });
  return found != std::end(kOptions) ? &*found : nullptr;
}

// The table as getopt_long takes it. The leading ':' of the short options
// makes getopt report a missing value apart from an unknown option, and keeps
// it from printing messages of its own.
struct GetoptTable {
  std::string shortOptions = ":";
  std::vector<option> longOptions;

  GetoptTable() {
    constexpr int kArgument[] = {no_argument, required_argument, optional_argument};
    for (const OptionSpec& spec : kOptions) {
      const int argument = kArgument[static_cast<int>(spec.takes)];
      longOptions.push_back({spec.longName.data(), argument, nullptr, CodeOf(spec)});
      if (spec.shortName == '\0') continue;
      shortOptions += spec.shortName;
      // A short option's value is not optional: -p would swallow what follows.
      if (spec.takes != Takes::Nothing) shortOptions += ':';
    }
    longOptions.push_back({nullptr, 0, nullptr, 0});
  }
};

// How an option was written in `argument`: "--layout" for any abbreviation of
// it, "-l" for the letter.
std::string OptionName(int code, std::string_view argument) {
  const OptionSpec* spec = SpecOf(code);
  if (argument.starts_with("--") && spec != nullptr) return "--" + std::string(spec->longName);
  return std::string("-") + static_cast<char>(code);
}

// Why getopt refused `argument`: with the leading "--", an unknown, ambiguous
// or misused long option; otherwise the unknown letter `letter`.
UsageError RefusedOption(std::string_view argument, int letter) {
  if (!argument.starts_with("--")) {
    return UsageError(std::string("unknown option '-") + static_cast<char>(letter) + "'");
  }
  const std::string_view name = argument.substr(2, argument.find('=') - 2);
  std::vector<std::string> candidates;
  for (const OptionSpec& spec : kOptions) {
    if (name == spec.longName) {
      return UsageError("option '--" + std::string(name) + "' takes no value");
    }
    if (spec.longName.starts_with(name)) candidates.emplace_back(spec.longName);
  }
  if (candidates.size() == 1) {
    return UsageError("option '--" + candidates.front() + "' takes no value");
  }
  if (candidates.empty()) {
    std::vector<std::string_view> names;
    for (const OptionSpec& spec : kOptions) names.push_back(spec.longName);
    const std::string_view nearest = NearestName(name, names);
    return UsageError("unknown option '--" + std::string(name) + "'" +
                      (nearest.empty() ? "" : "; did you mean '--" + std::string(nearest) + "'?"));
  }
  std::string list;
  for (const std::string& candidate : candidates)
    list += (list.empty() ? "--" : ", --") + candidate;
  return UsageError("option '--" + std::string(name) + "' is ambiguous: it could be " + list);
}

bool WritesToStandardOutput(const Options& options) {
  return !options.outputDir && (!options.output || *options.output == "-");
}

// The byte order that --byte-order asks for, where the format has one.
void SettleByteOrder(ParseState& state) {
  core::PixelEncoding& pixels = state.options.pixels;
  if (!state.byteOrder || core::BytesPerPixel(*pixels.format) < 2) return;
  if (state.layoutFixesOrder && *state.byteOrder != pixels.byteOrder) {
    throw UsageError("--byte-order " + std::string(core::NameOf(*state.byteOrder).name) +
                     " contradicts the layout " + core::EncodingName(pixels));
  }
  pixels.byteOrder = *state.byteOrder;
}

// The names of the output formats that have `property`, as "c or xbm".
std::string FormatsWhere(bool OutputFormat::*property) {
  std::vector<std::string_view> names;
  for (const OutputFormat& format : kOutputFormats) {
    if (format.*property) names.push_back(format.name);
  }
  return Choices(names, [](std::string_view name) { return std::string(name); });
}

// What the command line leaves for the streams to settle: standard input
// when no input is named, the format from the output's extension.
void SettleStreamsAndFormat(ParseState& state, const StandardStreams& streams) {
  Options& options = state.options;
  if (options.inputs.empty() && !options.outputDir && !streams.inputIsTerminal) {
    options.inputs.emplace_back(kStandardInput);
  }
  if (!state.formatGiven && !WritesToStandardOutput(options) && options.output) {
    options.format = &FormatForFileName(*options.output);
  }
}

// Binary output would garble a terminal, as compressors refuse to: on
// standard output, or on a terminal named as a file (-o /dev/tty).
void CheckTerminal(const Options& options, const StandardStreams& streams) {
  const auto namesTerminal = [&streams](const std::optional<std::string>& path) {
    return path && streams.namesTerminal != nullptr && streams.namesTerminal(*path);
  };
  const bool toStandardOutput = WritesToStandardOutput(options);
  const bool toTerminal = toStandardOutput
                              ? streams.outputIsTerminal
                              : (options.output == "/dev/stdout" && streams.outputIsTerminal) ||
                                    namesTerminal(options.output);
  if (options.format->binary && toTerminal) {
    throw UsageError("--format " + std::string(options.format->name) +
                     " writes bytes a terminal cannot show: give -o FILE, or send them "
                     "through a pipe (bmp2hex -f raw logo.bmp | xxd)");
  }
  if (namesTerminal(options.previewFile)) {
    throw UsageError(
        "--preview writes a PNG picture, which a terminal cannot show: give "
        "--preview=FILE with a file");
  }
  if (namesTerminal(options.paletteFile)) {
    throw UsageError(
        "--palette writes the palette's bytes, which a terminal cannot show: give "
        "--palette FILE with a file");
  }
}

// The pixel format and row layout that a preset, the output format and the
// options given say, the options first; and whether the options suit it.
void SettlePixels(ParseState& state) {
  Options& options = state.options;
  const Preset* preset = state.preset;
  const OutputFormat& output = *options.format;
  if (!state.layoutGiven && preset != nullptr) options.pixels = core::EncodingOf(*preset->format);
  core::BitOrder bitOrder = preset != nullptr ? preset->bitOrder : core::BitOrder::MsbFirst;
  core::Scan scan = preset != nullptr ? preset->scan : core::Scan::Rows;
  if (output.blackBits) {
    const std::string format = "--format " + std::string(output.name);
    const std::string writes = (state.formatGiven ? format
                                                  : "-o FILE" + std::string(output.extension) +
                                                        " picks " + format + ", which") +
                               " writes ";
    if (!state.layoutGiven) options.pixels = core::EncodingOf(core::FormatNamed("mono"));
    if (options.pixels.format != &core::FormatNamed("mono")) {
      throw UsageError(writes + "mono pixels, not " + core::EncodingName(options.pixels));
    }
    if (state.bitOrder && *state.bitOrder != *output.blackBits) {
      throw UsageError(writes + "rows " + std::string(core::NameOf(*output.blackBits).description) +
                       "; leave out --bit-order");
    }
    if (state.scan == core::Scan::Pages || state.rowAlignGiven) {
      throw UsageError(writes + "plain rows: leave out --scan and --row-align");
    }
    bitOrder = *output.blackBits;
    scan = core::Scan::Rows;
    // The file's 1 is black, the 0 of mono.
    options.invert = !options.invert;
  }
  const core::PixelFormat& format = *options.pixels.format;
  options.layout.bitOrder = state.bitOrder.value_or(bitOrder);
  options.layout.scan = state.scan.value_or(scan);
  const bool grey = core::IsBelowAByte(format) && !core::IsIndexed(format);
  if (state.bitOrder && !core::IsBelowAByte(format)) {
    throw UsageError(
        "--bit-order is for pixels below a byte (mono, gray2, gray4, i1, i2, i4), not " +
        core::EncodingName(options.pixels));
  }
  if (options.layout.scan == core::Scan::Pages && format.bitsPerPixel != 1) {
    throw UsageError("--scan pages takes 1-bit pixels (mono or i1), not " +
                     core::EncodingName(options.pixels));
  }
  if (state.thresholdGiven && &format != &core::FormatNamed("mono")) {
    throw UsageError("--threshold is for mono, not " + core::EncodingName(options.pixels));
  }
  if (state.thresholdGiven && options.dither != Dithering::Off) {
    throw UsageError(
        "--threshold and --dither cannot be used together: dithering sets each "
        "pixel by the error it carries");
  }
  if (options.invert && !output.blackBits && !grey) {
    throw UsageError("--invert is for mono, gray2 and gray4, not " +
                     core::EncodingName(options.pixels));
  }
  if (core::IsIndexed(format) && options.dither != Dithering::Off) {
    throw UsageError(
        "--dither is not for indexed formats: their palette keeps or cuts the "
        "picture's colours");
  }
  if (!core::IsIndexed(format) && (options.paletteFile || state.paletteFormatGiven)) {
    throw UsageError(std::string(options.paletteFile ? "--palette" : "--palette-format") +
                     " is for indexed formats (i1, i2, i4, i8), not " +
                     core::EncodingName(options.pixels));
  }
  if (options.paletteFile && options.inputs.size() > 1) {
    throw UsageError("--palette can only be given for a single input");
  }
}

void SettleFit(ParseState& state) {
  if (!state.fit) return;
  if (!state.options.edits.resize)
    throw UsageError("--fit says how --resize fits; give --resize WxH");
  state.options.edits.resize->fit = *state.fit;
}

void CheckCombination(const Options& options) {
  if (options.inputs.empty()) throw UsageError("no input file given");
  if (std::ranges::any_of(options.inputs, [](const std::string& input) { return input.empty(); })) {
    throw UsageError("an input file name is empty");
  }
  // An empty name is most likely an unset variable in a script; standard
  // output or the current folder would be a silent guess.
  if ((options.output && options.output->empty()) ||
      (options.outputDir && options.outputDir->empty())) {
    throw UsageError("an output name is empty");
  }
  if (options.output && options.outputDir) {
    throw UsageError("--output and --output-dir cannot be used together");
  }
  if (!options.outputDir && options.inputs.size() > 1) {
    throw UsageError(options.preview && !options.previewFile
                         ? "several inputs need --output-dir DIR (a preview's file is given "
                           "as --preview=FILE)"
                         : "several inputs need --output-dir DIR");
  }
  if (options.outputDir && std::ranges::find(options.inputs, "-") != options.inputs.end()) {
    throw UsageError("standard input (-) cannot be converted into --output-dir");
  }
  if (options.headerName && options.inputs.size() > 1) {
    throw UsageError("--name can only be given for a single input");
  }
  if (options.symbol && options.inputs.size() > 1) {
    throw UsageError("--symbol can only be given for a single input");
  }
  if (options.symbol && !options.format->namesArray) {
    throw UsageError("--symbol names the array of --format " +
                     FormatsWhere(&OutputFormat::namesArray));
  }
  const CStorage& storage = options.cStorage;
  const std::pair<bool, std::string_view> placements[] = {{storage.isStatic, "--static"},
                                                          {storage.progmem, "--progmem"},
                                                          {!storage.section.empty(), "--section"},
                                                          {storage.align != 0, "--align"}};
  for (const auto& [given, name] : placements) {
    if (given && !options.format->placesArray) {
      throw UsageError(std::string(name) + " places the array of --format " +
                       FormatsWhere(&OutputFormat::placesArray));
    }
  }
  if (storage.progmem && !storage.section.empty()) {
    throw UsageError(
        "--progmem already puts the array in a section of its own: give --section without it");
  }
  if (options.previewFile && options.outputDir) {
    throw UsageError(
        "with --output-dir, --preview takes no file: each preview goes to "
        "DIR/<name without extension>.preview.png");
  }
  if (options.preview && !options.previewFile && WritesToStandardOutput(options)) {
    throw UsageError(
        "--preview without a file needs --output FILE or --output-dir DIR; "
        "or give --preview=FILE");
  }
  if (options.paletteFile && (options.paletteFile->empty() || *options.paletteFile == "-")) {
    throw UsageError("--palette needs the name of a file to write the palette to");
  }
  if (options.previewFile && (options.previewFile->empty() || *options.previewFile == "-")) {
    throw UsageError("--preview needs the name of a file to write the PNG to");
  }
  if (options.previewFile && options.output) {
    const auto same = [](const std::string& a, const std::string& b) {
      // Compared as given where the current folder is gone.
      std::error_code errorA;
      std::error_code errorB;
      const auto absoluteA = std::filesystem::absolute(a, errorA);
      const auto absoluteB = std::filesystem::absolute(b, errorB);
      if (errorA || errorB) {
        return std::filesystem::path(a).lexically_normal() ==
               std::filesystem::path(b).lexically_normal();
      }
      return absoluteA.lexically_normal() == absoluteB.lexically_normal();
    };
    if (same(*options.previewFile, *options.output)) {
      throw UsageError("--preview and --output name the same file");
    }
  }
}

// "  -f, --format F" or "      --name TEXT", as --help shows an option.
std::string Synopsis(const OptionSpec& spec) {
  std::string text = spec.shortName != '\0' ? std::string("  -") + spec.shortName + ", " : "      ";
  text.append("--").append(spec.longName);
  if (spec.takes == Takes::Value) text.append(" ").append(spec.valueName);
  if (spec.takes == Takes::OptionalValue) text.append("[=").append(spec.valueName).append("]");
  return text;
}

// `text` with every "{key}" replaced by its value.
std::string Filled(std::string text,
                   std::initializer_list<std::pair<std::string_view, std::string>> values) {
  for (const auto& [key, value] : values) {
    for (std::size_t at; (at = text.find(key)) != std::string::npos;) {
      text.replace(at, key.size(), value);
    }
  }
  return text;
}

// Lines apart by '\n', the first after `first` (padded to `column`, or on a
// line of its own when longer), the others indented by `column` plus `more`.
std::string Described(const std::string& first, std::string_view lines, std::size_t column,
                      std::size_t more) {
  std::string text = first;
  if (text.size() < column) {
    text.resize(column, ' ');
  } else {
    text.append(1, '\n').append(column, ' ');
  }
  for (std::size_t at = 0, end; at <= lines.size(); at = end + 1) {
    end = std::min(lines.find('\n', at), lines.size());
    if (at > 0) text.append(column + more, ' ');
    text.append(lines.substr(at, end - at)).append(1, '\n');
  }
  return text;
}

std::string OptionsHelp(OptionGroup group) {
  const std::string extensions = Choices(
      kOutputFormats, [](const OutputFormat& format) { return std::string(format.extension); });
  std::string picked;
  for (const OutputFormat& format : kOutputFormats) {
    std::string names;
    for (const std::string_view extension : PickingExtensions(format)) {
      names.append(names.empty() ? "" : " or ").append(extension);
    }
    if (!names.empty()) {
      picked.append(picked.empty() ? "" : "; ").append(names + ": " + std::string(format.name));
    }
  }
  std::string text;
  for (const OptionSpec& spec : kOptions) {
    if (spec.group != group) continue;
    text += Described(Synopsis(spec),
                      Filled(std::string(spec.help), {{"{layouts}", LayoutChoices()},
                                                      {"{extensions}", extensions},
                                                      {"{picked}", picked}}),
                      23, 2);
  }
  return text;
}

std::string OutputFormatsHelp() {
  std::string text;
  for (const OutputFormat& format : kOutputFormats) {
    std::string help(format.help);
    if (&format == &kDefaultOutputFormat) help += " (the default)";
    text += Described("  " + std::string(format.name), help, 12, 0);
  }
  return text;
}

std::string PresetsHelp() {
  std::string text;
  for (const Preset& preset : kPresets) {
    text += Described("  " + std::string(preset.name), preset.readBy, 16, 0);
  }
  return text;
}

std::string PixelFormatsHelp() {
  std::string text;
  for (const core::PixelFormat& format : core::kPixelFormats) {
    std::string names(format.name);
    for (const std::string_view alias : format.aliases) {
      if (!alias.empty()) names.append(", ").append(alias);
    }
    std::string bits = core::BitPicture(format);
    if (&format == kDefaultPixels.format) bits += " (the default)";
    if (!format.note.empty()) bits.append(1, '\n').append(format.note);
    text += Described("  " + names, bits, 20, 0);
  }
  return text;
}

}  // namespace

std::span<const OptionSpec> OptionTable() { return kOptions; }

Options ParseOptions(const std::vector<std::string>& arguments, const StandardStreams& streams) {
  static const GetoptTable table;
  // getopt_long reorders the pointers it is given, never the strings.
  std::vector<std::string> strings{"bmp2hex"};
  strings.insert(strings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : strings) argv.push_back(text.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(strings.size());

  ParseState state;
  optind = 0;  // starts getopt afresh, also after an earlier command line
  opterr = 0;
  for (;;) {
    const int previous = optind;
    const int code = getopt_long(argc, argv.data(), table.shortOptions.c_str(),
                                 table.longOptions.data(), nullptr);
    if (code == -1) break;
    // The argument an option error came in: getopt steps past a long option
    // and past the last letter of a group, but not past a letter within one.
    const std::string_view argument =
        argv[static_cast<std::size_t>(optind > previous ? optind - 1 : optind)];
    if (code == ':') {
      throw UsageError("option '" + OptionName(optopt, argument) + "' needs a value");
    }
    const OptionSpec* spec = SpecOf(code);
    if (spec == nullptr) throw RefusedOption(argument, optopt);
    const std::string value = optarg != nullptr ? optarg : "";
    spec->apply(state, optarg != nullptr ? &value : nullptr);
    // Help and the version win over everything else on the line.
    if (state.options.action != Options::Action::Convert) return state.options;
  }
  state.options.inputs.assign(argv.begin() + optind, argv.begin() + argc);
  SettleByteOrder(state);
  // The format that the output's extension picks decides the pixels of some.
  SettleStreamsAndFormat(state, streams);
  SettlePixels(state);
  SettleFit(state);
  CheckCombination(state.options);
  CheckTerminal(state.options, streams);
  return state.options;
}

std::string HelpText() {
  return R"(Usage: bmp2hex [OPTION]... INPUT
       bmp2hex [OPTION]... -d DIR INPUT...

Turns pictures into the bytes a small display takes: every pixel packed into a
pixel format that keeps the top bits of each channel, written as a listing, a C
source, raw bytes, an XBM or a PBM. Pictures read, told apart by their content:
)" + bmp::KindNames() +
         R"( (every frame of an animation).
INPUT - is standard input (from where it stands), read also when no INPUT is
given and it is not a terminal; a pipe is read to its end.

Output:
)" + OptionsHelp(OptionGroup::Output) +
         R"(
C sources (-f c):
)" + OptionsHelp(OptionGroup::CArrays) +
         R"(
Edits, made in this order before packing (and named in the C comment):
)" + OptionsHelp(OptionGroup::Edits) +
         R"(
Pixels:
)" + OptionsHelp(OptionGroup::Pixels) +
         R"(
Batches:
)" + OptionsHelp(OptionGroup::Batches) +
         R"(
Output formats (-f):
)" + OutputFormatsHelp() +
         R"(
Presets (--preset), named for what reads the bytes:
)" + PresetsHelp() +
         R"(
Pixel formats (-l), each bit of a pixel's bytes, most significant first
(R red, G green, B blue, A alpha, Y grey, I palette index, 0 always 0):
)" + PixelFormatsHelp() +
         R"(
A pixel of more than one byte is stored big-endian, the bytes as shown, unless
--byte-order little or a name ending in le (rgb565le) says otherwise; a name
ending in be is big-endian. Pixels below a byte share it, the leftmost in the
high bits unless --bit-order lsb; every row starts on a fresh byte. An indexed
format (i1 to i8) keeps a picture's palette, or its colours where they are few
enough, and otherwise cuts them down by median cut; the C output then also
gives NAME_palette[].

Long options may be shortened to any unambiguous start (--form c).
An existing file is replaced only by complete output, which keeps its
permissions, owner, group and extended attributes. A file that must keep its
place (its folder is not writable, it has other hard links, or its owner or
attributes could not be kept) is written in place, locked, once room for the
output is set aside. /dev/stdout and /dev/fd/N are written where they stand.
A read-only file, or an input, is never written over; a symbolic link is
followed to its file.
Exit status: 0 all converted, 1 some input failed, 2 the command line is wrong.
)";
}

std::string VersionText(const std::string& version) {
  return "bmp2hex (Vemro-Bitmap Converter) " + version +
         "\n"
         "Copyright (C) 2026 the Vemro-Bitmap Converter developers.\n"
         "License MIT: <https://opensource.org/licenses/MIT>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace cli
