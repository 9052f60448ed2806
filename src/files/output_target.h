#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>

#include "core/unique_fd.h"
#include "files/temporary_file.h"

namespace files {

// The file that an output goes to, opened by the rule set out at OutputFile:
// a new file that takes the target's name on Commit, the target itself, or a
// descriptor the process has open.
class OutputTarget {
 public:
  // Throws OutputFileError.
  OutputTarget(const std::filesystem::path& target, std::optional<std::uint64_t> size);
  // A file written in place and left without Commit after some of it was
  // written is cut after what was written.
  ~OutputTarget();

  OutputTarget(const OutputTarget&) = delete;
  OutputTarget& operator=(const OutputTarget&) = delete;

  int Descriptor() const { return temporary_ ? temporary_->Descriptor() : fd_.Get(); }

  // True for an existing regular file written in place. Nothing of it is
  // overwritten before the first byte goes to Descriptor().
  bool RewritesInPlace() const { return inPlace_; }
  // True for a file written in place whose size was not given: Reserve must
  // come before its first byte.
  bool AwaitsReservation() const { return inPlace_ && !reserved_; }
  // Sets room aside for `size` bytes of a file written in place (see
  // ReserveRoom). Throws OutputFileError (stage Write).
  void Reserve(std::uint64_t size);

  // Puts a new file in place, or cuts a file written in place after its new
  // content and closes it. Throws OutputFileError (stage Write).
  void Commit();

 private:
  // Opens a new file to replace the existing `file_`, carrying over its owner,
  // group, extended attributes (its access control list) and permissions;
  // false when that cannot be done.
  bool OpenReplacement(const struct stat& existing);
  void OpenInPlace(std::optional<std::uint64_t> size);
  void OpenDescriptor(int descriptor);

  std::filesystem::path name_;  // as given, for messages
  std::filesystem::path file_;  // links followed
  std::optional<TemporaryFile> temporary_;
  core::UniqueFd fd_;             // when the target itself, or a descriptor, is written
  struct stat inPlaceBefore_ {};  // a file written in place, as it was when locked
  bool inPlace_ = false;
  bool reserved_ = false;
};

}  // namespace files
