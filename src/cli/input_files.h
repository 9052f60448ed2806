#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cli {

// The files a run reads, known by device and inode, so that an output can be
// recognised as one of them under any name: the same path, a symbolic or hard
// link, another spelling.
class InputFiles {
 public:
  // Inputs that cannot be looked at now are left out; reading them fails
  // later with its own reason.
  explicit InputFiles(const std::vector<std::string>& inputs);

  // The input that writing to `output` would write over, if any.
  std::optional<std::string> Find(const std::filesystem::path& output) const;

 private:
  std::map<std::pair<dev_t, ino_t>, std::string> files_;
};

}  // namespace cli
