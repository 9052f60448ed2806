#include "files/file_key.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "files/destination.h"
#include "files/output_error.h"

namespace files {
namespace {

namespace fs = std::filesystem;

FileKey KeyOfStatus(const struct stat& status) { return std::pair(status.st_dev, status.st_ino); }

}  // namespace

std::optional<FileKey> KeyOf(const fs::path& name) {
  Destination destination;
  try {
    destination = FindDestination(name);
  } catch (const OutputFileError&) {
    return std::nullopt;
  }
  if (destination.descriptor) return KeyOfDescriptor(*destination.descriptor);
  struct stat status {};
  if (::stat(destination.file.c_str(), &status) == 0) return KeyOfStatus(status);
  if (errno != ENOENT) return std::nullopt;
  const fs::path& file = destination.file;
  std::error_code error;
  const fs::path folder =
      fs::weakly_canonical(file.has_parent_path() ? file.parent_path() : ".", error);
  if (error) return std::nullopt;
  return (folder / file.filename()).string();
}

bool WouldWrite(const fs::path& output, const fs::path& existing) {
  const std::optional<FileKey> written = KeyOf(output);
  const std::optional<FileKey> file = KeyOf(existing);
  // A name of a file not made yet is no file to lose.
  return written && file && std::holds_alternative<std::pair<dev_t, ino_t>>(*file) &&
         *written == *file;
}

std::optional<FileKey> KeyOfDescriptor(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return std::nullopt;
  return KeyOfStatus(status);
}

}  // namespace files
