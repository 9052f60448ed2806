#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace files {

// What tells one file from another, whatever names lead to it: an existing
// file (or open descriptor) by its device and inode, a file not made yet by
// the path it will be made at (its folder's real path and its name).
using FileKey = std::variant<std::pair<dev_t, ino_t>, std::string>;

// The key of the file that writing an output named `name` would write, as
// FindDestination finds it; nullopt when that cannot be told (a loop of
// links, a folder that cannot be looked into).
std::optional<FileKey> KeyOf(const std::filesystem::path& name);

// The key of the file open as descriptor `fd`.
std::optional<FileKey> KeyOfDescriptor(int fd);

// Whether writing an output named `output` would write the existing file
// that `existing` names (by a link, another name or the same one).
bool WouldWrite(const std::filesystem::path& output, const std::filesystem::path& existing);

}  // namespace files
