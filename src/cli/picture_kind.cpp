#include "cli/picture_kind.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace cli {
namespace {

constexpr std::string_view kWhatIsRead = "bmp2hex reads BMP, PNG and JPEG";

// A format known by bytes at a fixed place near the start of its files.
struct Signature {
  std::size_t offset;
  std::string_view bytes;
  std::string_view what;  // "a GIF file"
};

using namespace std::string_view_literals;

constexpr std::pair<Signature, PictureKind> kPictures[] = {
    {{0, "BM"sv, "a BMP file"}, PictureKind::Bmp},
    {{0, "\x89PNG\r\n\x1A\n"sv, "a PNG file"}, PictureKind::Png},
    {{0, "\xFF\xD8\xFF"sv, "a JPEG file"}, PictureKind::Jpeg},
};

constexpr Signature kOthers[] = {
    {0, "GIF87a"sv, "a GIF file"},
    {0, "GIF89a"sv, "a GIF file"},
    {0, "II*\0"sv, "a TIFF file"},
    {0, "MM\0*"sv, "a TIFF file"},
    {8, "WEBP"sv, "a WebP file"},
    {4, "ftypavif"sv, "an AVIF file"},
    {4, "ftypheic"sv, "a HEIF file"},
    {4, "ftypmif1"sv, "a HEIF file"},
    {0, "\xFF\x0A"sv, "a JPEG XL file"},
    {0, "\0\0\0\x0CJXL \r\n\x87\n"sv, "a JPEG XL file"},
    {0, "\0\0\0\x0CjP  \r\n\x87\n"sv, "a JPEG 2000 file"},
    {0, "qoif"sv, "a QOI file"},
    {0, "8BPS"sv, "a Photoshop file"},
    {0, "\0\0\1\0"sv, "a Windows icon file"},
    {0, "\0\0\2\0"sv, "a Windows cursor file"},
    {0, "\xD7\xCD\xC6\x9A"sv, "a Windows metafile (WMF)"},
    {40, " EMF"sv, "an enhanced metafile (EMF)"},
    {0, "%PDF"sv, "a PDF file"},
    {0, "%!PS"sv, "a PostScript file"},
    {0, "<svg"sv, "an SVG file"},
    {0, "<?xml"sv, "an XML file"},
    {0, "PK\3\4"sv, "a ZIP archive"},
    {0, "\x1F\x8B"sv, "a gzip archive"},
    {0,
     "\x7F"
     "ELF"sv,
     "a program (ELF)"},
};

bool Matches(std::span<const std::uint8_t> start, const Signature& signature) {
  return start.size() >= signature.offset + signature.bytes.size() &&
         std::equal(signature.bytes.begin(), signature.bytes.end(),
                    start.begin() + static_cast<std::ptrdiff_t>(signature.offset),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// Netpbm files start with P and a digit from 1 to 7, then white space.
bool IsNetpbm(std::span<const std::uint8_t> start) {
  return start.size() >= 3 && start[0] == 'P' && start[1] >= '1' && start[1] <= '7' &&
         (start[2] == ' ' || start[2] == '\n' || start[2] == '\r' || start[2] == '\t');
}

bool IsText(std::span<const std::uint8_t> start) {
  return !start.empty() && std::ranges::all_of(start, [](std::uint8_t c) {
    return c == '\n' || c == '\r' || c == '\t' || (c >= 0x20 && c != 0x7F);
  });
}

}  // namespace

PictureKind PictureKindOf(std::span<const std::uint8_t> start) {
  for (const auto& [signature, kind] : kPictures) {
    if (Matches(start, signature)) return kind;
  }
  return PictureKind::Other;
}

std::string RefusalOf(std::span<const std::uint8_t> start) {
  for (const Signature& signature : kOthers) {
    if (Matches(start, signature)) {
      return "this is " + std::string(signature.what) + "; " + std::string(kWhatIsRead);
    }
  }
  if (IsNetpbm(start)) return "this is a Netpbm file; " + std::string(kWhatIsRead);
  if (IsText(start)) return "this is a text file; " + std::string(kWhatIsRead);
  return "this is not a picture of a kind bmp2hex knows; it reads BMP, PNG and JPEG";
}

}  // namespace cli
