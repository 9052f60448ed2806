#include "cli/picture_kind.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "bmp/input_kinds.h"

namespace cli {
namespace {

// A format known by bytes at a fixed place near the start of its files.
struct Known {
  bmp::Signature signature;
  std::string_view what;  // "a TIFF file"
};

using namespace std::string_view_literals;

constexpr Known kOthers[] = {
    {{0, "II*\0"sv}, "a TIFF file"},
    {{0, "MM\0*"sv}, "a TIFF file"},
    {{4, "ftypavif"sv}, "an AVIF file"},
    {{4, "ftypheic"sv}, "a HEIF file"},
    {{4, "ftypmif1"sv}, "a HEIF file"},
    {{0, "\xFF\x0A"sv}, "a JPEG XL file"},
    {{0, "\0\0\0\x0CJXL \r\n\x87\n"sv}, "a JPEG XL file"},
    {{0, "\0\0\0\x0CjP  \r\n\x87\n"sv}, "a JPEG 2000 file"},
    {{0, "qoif"sv}, "a QOI file"},
    {{0, "8BPS"sv}, "a Photoshop file"},
    {{0, "\0\0\1\0"sv}, "a Windows icon file"},
    {{0, "\0\0\2\0"sv}, "a Windows cursor file"},
    {{0, "\xD7\xCD\xC6\x9A"sv}, "a Windows metafile (WMF)"},
    {{40, " EMF"sv}, "an enhanced metafile (EMF)"},
    {{0, "%PDF"sv}, "a PDF file"},
    {{0, "%!PS"sv}, "a PostScript file"},
    {{0, "<svg"sv}, "an SVG file"},
    {{0, "<?xml"sv}, "an XML file"},
    {{0, "PK\3\4"sv}, "a ZIP archive"},
    {{0, "\x1F\x8B"sv}, "a gzip archive"},
    {{0,
      "\x7F"
      "ELF"sv},
     "a program (ELF)"},
};

bool IsText(std::span<const std::uint8_t> start) {
  return !start.empty() && std::ranges::all_of(start, [](std::uint8_t c) {
    return c == '\n' || c == '\r' || c == '\t' || (c >= 0x20 && c != 0x7F);
  });
}

}  // namespace

std::string RefusalOf(std::span<const std::uint8_t> start) {
  const std::string whatIsRead = "bmp2hex reads " + bmp::KindNames();
  for (const auto& [signature, what] : kOthers) {
    if (bmp::Matches(start, signature)) {
      return "this is " + std::string(what) + "; " + whatIsRead;
    }
  }
  if (IsText(start)) return "this is a text file; " + whatIsRead;
  return "this is not a picture of a kind bmp2hex knows; it reads " + bmp::KindNames();
}

}  // namespace cli
