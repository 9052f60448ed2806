#pragma once

#include <filesystem>
#include <optional>
#include <utility>

#include "core/unique_fd.h"
#include "files/removed_on_signal.h"

namespace files {

// A new file beside the one it is to become, which takes that file's name only
// when it is complete.
//
// Where the file system allows it the file is created without a name at all,
// so that however the program ends (even by kill -9) nothing is left behind.
// Elsewhere it gets a unique name beside the target, which is removed when
// this object goes without MoveTo and when the program is ended by SIGINT,
// SIGTERM or SIGHUP.
class TemporaryFile {
 public:
  // Creates the file in the folder of `target`, with the permissions a new
  // file gets there (0666 less the umask). Throws std::system_error.
  explicit TemporaryFile(const std::filesystem::path& target);
  ~TemporaryFile();

  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int Descriptor() const { return fd_.Get(); }

  // Gives the file the name `target` in one step, replacing whatever had
  // that name; the file is closed. Throws std::system_error, and the file
  // stays temporary.
  void MoveTo(const std::filesystem::path& target);

 private:
  // The name a temporary file has, and the promise to remove it on a signal.
  struct Named {
    explicit Named(std::filesystem::path name) : path(std::move(name)), removal(path) {}
    std::filesystem::path path;
    RemovedOnSignal removal;
  };

  void Name(std::filesystem::path name);

  core::UniqueFd fd_;
  std::optional<Named> named_;  // empty while the file has no name
};

}  // namespace files
