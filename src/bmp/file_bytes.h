#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace bmp {

// A file that could not be opened or read; the message names the file and the
// system's reason.
class FileReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The whole content of a regular file. Throws FileReadError.
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path);

}  // namespace bmp
