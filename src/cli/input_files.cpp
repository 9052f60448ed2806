#include "cli/input_files.h"

#include <sys/stat.h>

namespace cli {
namespace {

// The device and inode of the file `path` leads to, links followed.
std::optional<std::pair<dev_t, ino_t>> Identity(const std::filesystem::path& path) {
  struct stat status {};
  if (path.empty() || ::stat(path.c_str(), &status) != 0) return std::nullopt;
  return std::pair(status.st_dev, status.st_ino);
}

}  // namespace

InputFiles::InputFiles(const std::vector<std::string>& inputs) {
  for (const std::string& input : inputs) {
    if (const auto identity = Identity(input)) files_.emplace(*identity, input);
  }
}

std::optional<std::string> InputFiles::Find(const std::filesystem::path& output) const {
  const auto identity = Identity(output);
  if (!identity) return std::nullopt;
  const auto found = files_.find(*identity);
  if (found == files_.end()) return std::nullopt;
  return found->second;
}

}  // namespace cli
