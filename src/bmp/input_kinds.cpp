/*
 * Ties the first bytes of an input to the decoder that reads it. KindOf walks one constant table
 * and gives the first row whose signature parts all match, and IsOfKind and KindNames work from
 * the same table. The BMP, PNG and JPEG wrappers put a single decoded image into Frames, so that
 * every row shares one decode signature.
 */
#include "bmp/input_kinds.h"

#include <algorithm>

#include "bmp/gif_reader.h"
#include "bmp/netpbm_reader.h"
#include "bmp/png_jpeg.h"
#include "bmp/webp_reader.h"

namespace bmp {
namespace {

using namespace std::string_view_literals;

Frames DecodeBmpSource(ByteSource& source, const DecodeLimits& limits, Alpha alpha) {
  Frames frames;
  frames.push_back(DecodeParts(ReadBmp(source, limits), limits, alpha));
  return frames;
}

Frames DecodePngSource(ByteSource& source, const DecodeLimits& limits, Alpha alpha) {
  Frames frames;
  frames.push_back(DecodePng(source, limits, alpha));
  return frames;
}

Frames DecodeJpegSource(ByteSource& source, const DecodeLimits& limits, Alpha) {
  Frames frames;
  frames.push_back(DecodeJpeg(source, limits));
  return frames;
}

// A row with fewer than three signature parts leaves the rest empty at offset 0, and those match
// any input. For GIF the byte at offset 4 is not compared, which lets one row take both versions.
constexpr InputKind kKinds[] = {
    {"BMP", {{{0, "BM"sv}}}, DecodeBmpSource, ReadBmpRows},
    {"PNG", {{{0, "\x89PNG\r\n\x1A\n"sv}}}, DecodePngSource, nullptr},
    {"JPEG", {{{0, "\xFF\xD8\xFF"sv}}}, DecodeJpegSource, nullptr},
    // GIF87a and GIF89a.
    {"GIF", {{{0, "GIF8"sv}, {5, "a"sv}}}, DecodeGif, nullptr},
    // PBM, PGM, PPM (plain and raw) and PAM: P1 to P7, then white space.
    {"Netpbm",
     {{{0, "P"sv}, {1, "1234567"sv, true}, {2, " \t\r\n"sv, true}}},
     DecodeNetpbm,
     nullptr},
    {"WebP", {{{0, "RIFF"sv}, {8, "WEBP"sv}}}, DecodeWebp, nullptr},
};

}  // namespace

// An input too short for a part is no match: "WEBP" at offset 8 needs 12 bytes. Both sides are
// compared as unsigned bytes, since 0x89 may be negative as a char.
bool Matches(std::span<const std::uint8_t> start, const Signature& signature) {
  if (signature.anyOf) {
    return start.size() > signature.offset &&
           signature.bytes.find(static_cast<char>(start[signature.offset])) !=
               std::string_view::npos;
  }
  return start.size() >= signature.offset + signature.bytes.size() &&
         std::equal(signature.bytes.begin(), signature.bytes.end(),
                    start.begin() + static_cast<std::ptrdiff_t>(signature.offset),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

std::span<const InputKind> InputKinds() { return kKinds; }

const InputKind* KindOf(std::span<const std::uint8_t> start) {
  const auto found = std::ranges::find_if(kKinds, [start](const InputKind& kind) {
    return std::ranges::all_of(kind.signature,
                               [start](const Signature& part) { return Matches(start, part); });
  });
  // The pointer leads into the constant table, so it stays valid and nobody frees it.
  return found != std::end(kKinds) ? &*found : nullptr;
}

bool IsOfKind(std::span<const std::uint8_t> start, std::string_view name) {
  const InputKind* kind = KindOf(start);
  return kind != nullptr && kind->name == name;
}

std::string KindNames() {
  std::string names;
  const std::size_t count = std::size(kKinds);
  for (std::size_t i = 0; i < count; ++i) {
    // With six rows, " and " comes before the name at i = 5 and commas before the others.
    if (i > 0) names += i + 1 == count ? " and " : ", ";
    names += kKinds[i].name;
  }
  return names;
}

}  // namespace bmp
