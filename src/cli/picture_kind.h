#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace cli {

// The kinds of file that bmp2hex tells apart by their first bytes.
enum class PictureKind { Bmp, Png, Jpeg, Other };

// How many bytes from the start of a file PictureKindOf and
// RefusalOf look at.
inline constexpr std::size_t kKindBytes = 48;

// The kind of a file that starts with `start` (the first kKindBytes bytes,
// or all of a shorter file).
PictureKind PictureKindOf(std::span<const std::uint8_t> start);

// Why bmp2hex does not read a file of kind Other, naming its format where
// the start shows it: "this is a GIF file; bmp2hex reads BMP, PNG and JPEG".
std::string RefusalOf(std::span<const std::uint8_t> start);

}  // namespace cli
