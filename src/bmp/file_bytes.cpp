#include "bmp/file_bytes.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

#include "core/large_buffer.h"

namespace bmp {
namespace {

struct FileCloser {
  void operator()(std::FILE* stream) const { std::fclose(stream); }
};

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& reason) {
  throw FileReadError("cannot read " + path.string() + ": " + reason);
}

[[noreturn]] void FailWithErrno(const std::filesystem::path& path) {
  Fail(path, std::generic_category().message(errno));
}

}  // namespace

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) Fail(path, "it is a folder, not a file");

  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> stream(std::fopen(path.c_str(), "rb"));
  if (!stream) FailWithErrno(path);

  // The size is asked of the open file, so it belongs to the file being read
  // even if another is swapped in under the same name meanwhile.
  if (std::fseek(stream.get(), 0, SEEK_END) != 0) FailWithErrno(path);
  const long size = std::ftell(stream.get());
  if (size < 0 || std::fseek(stream.get(), 0, SEEK_SET) != 0) FailWithErrno(path);

  std::vector<std::uint8_t> bytes;
  core::ResizeLargeBuffer(bytes, static_cast<std::size_t>(size));
  const std::size_t filled = std::fread(bytes.data(), 1, bytes.size(), stream.get());
  if (std::ferror(stream.get())) FailWithErrno(path);
  bytes.resize(filled);
  return bytes;
}

}  // namespace bmp
