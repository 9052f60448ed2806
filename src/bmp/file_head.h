#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "bmp/bmp_header.h"
#include "bmp/picture_input.h"

namespace bmp {

// The start of a BMP file, as much of it as ReadPictureFormat and the palette
// need, with the headers read from it.
struct FileHead {
  std::vector<std::uint8_t> bytes;
  std::uint64_t fileSize = 0;  // as the headers were checked against
  PictureFormat format;
};

// Reads the head of `input`, a regular file, and checks its headers against
// its size. Gives nothing for an empty file. Throws DecodeError for headers
// that Decode would refuse and FileReadError when reading fails.
std::optional<FileHead> ReadFileHead(PictureInput& input, const DecodeLimits& limits);

}  // namespace bmp
