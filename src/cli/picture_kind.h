#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace cli {

// Why bmp2hex does not read a file that starts with `start` (its first
// bmp::kKindBytes bytes, or all of a shorter file) and is of no kind in
// bmp::InputKinds(), naming its format where the start shows it: "this is a
// TIFF file; bmp2hex reads BMP, PNG and JPEG".
std::string RefusalOf(std::span<const std::uint8_t> start);

}  // namespace cli
