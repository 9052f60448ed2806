#include "files/output_target.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "files/destination.h"
#include "files/extended_attributes.h"
#include "files/output_error.h"
#include "files/room.h"

namespace files {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Refuse(const fs::path& name, const std::string& reason) {
  throw OutputFileError(OutputFileError::Stage::Create, name, reason);
}

[[noreturn]] void FailWriting(const fs::path& name, const std::string& reason) {
  throw OutputFileError(OutputFileError::Stage::Write, name, reason);
}

// A file without write permission for anyone is read-only, whoever saves:
// root, who may write any file, is refused it too.
bool IsReadOnly(const struct stat& status) {
  return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Where the descriptor of a file written in place stands: the end of what
// has been written.
off_t WrittenSoFar(int fd) { return ::lseek(fd, 0, SEEK_CUR); }

}  // namespace

OutputTarget::OutputTarget(const fs::path& target, std::optional<std::uint64_t> size)
    : name_(target) {
  const Destination destination = FindDestination(target);
  file_ = destination.file;
  if (destination.descriptor) {
    OpenDescriptor(*destination.descriptor);
    return;
  }
  struct stat existing {};
  if (::stat(file_.c_str(), &existing) != 0) {
    if (errno != ENOENT) Refuse(name_, ErrnoText(errno));
    try {
      temporary_.emplace(file_);
    } catch (const std::runtime_error& error) {
      Refuse(name_, error.what());
    }
    return;
  }
  if (!S_ISREG(existing.st_mode)) {
    fd_ = core::UniqueFd(::open(file_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (!fd_) Refuse(name_, ErrnoText(errno));
    return;
  }
  if (IsReadOnly(existing)) Refuse(name_, "the file is read-only");
  if (::faccessat(AT_FDCWD, file_.c_str(), W_OK, AT_EACCESS) != 0) Refuse(name_, ErrnoText(errno));
  if (existing.st_nlink == 1 && OpenReplacement(existing)) return;
  OpenInPlace(size);
}

OutputTarget::~OutputTarget() {
  if (!inPlace_ || !fd_) return;
  // Left unfinished, the file holds the start of the new content, not that
  // followed by the rest of the old one.
  const off_t written = WrittenSoFar(fd_.Get());
  // A failure to cut it has no one left to tell: the write that stopped
  // short has reported its own error.
  if (written > 0 && ::ftruncate(fd_.Get(), written) != 0) return;
}

bool OutputTarget::OpenReplacement(const struct stat& existing) {
  try {
    temporary_.emplace(file_);
  } catch (const std::runtime_error&) {
    return false;
  }
  // Giving a file away takes privilege, and so may a group; the permissions
  // go last, since a change of owner clears the set-user-ID bits (and the
  // access control list's mask is the permissions' group part).
  const int fd = temporary_->Descriptor();
  if (::fchown(fd, existing.st_uid, existing.st_gid) == 0 && CopyExtendedAttributes(file_, fd) &&
      ::fchmod(fd, existing.st_mode & 07777) == 0) {
    return true;
  }
  temporary_.reset();
  return false;
}

void OutputTarget::OpenInPlace(std::optional<std::uint64_t> size) {
  fd_ = core::UniqueFd(::open(file_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
  if (!fd_) Refuse(name_, ErrnoText(errno));
  // Two writers of one file in place would leave a mix of both: another run
  // (or another output of this one) writing it holds the lock, and this one
  // waits until it is done.
  while (::flock(fd_.Get(), LOCK_EX) != 0) {
    if (errno != EINTR) Refuse(name_, "it cannot be locked for writing: " + ErrnoText(errno));
  }
  if (::fstat(fd_.Get(), &inPlaceBefore_) != 0) Refuse(name_, ErrnoText(errno));
  inPlace_ = true;
  if (size) Reserve(*size);
}

void OutputTarget::OpenDescriptor(int descriptor) {
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags < 0) Refuse(name_, ErrnoText(errno));
  if ((flags & O_ACCMODE) == O_RDONLY) {
    Refuse(name_, "descriptor " + std::to_string(descriptor) + " is open for reading only");
  }
  // A copy of its own, which Commit may close.
  fd_ = core::UniqueFd(::fcntl(descriptor, F_DUPFD_CLOEXEC, 0));
  if (!fd_) Refuse(name_, ErrnoText(errno));
}

void OutputTarget::Reserve(std::uint64_t size) {
  ReserveRoom(fd_.Get(), name_, size, inPlaceBefore_);
  reserved_ = true;
}

void OutputTarget::Commit() {
  if (temporary_) {
    try {
      temporary_->MoveTo(file_);
    } catch (const std::system_error& error) {
      FailWriting(name_, error.code().message());
    }
    temporary_.reset();
    return;
  }
  if (inPlace_) {
    // The new content may be shorter than the old: the rest of the old goes.
    const off_t written = WrittenSoFar(fd_.Get());
    if (written < 0 || ::ftruncate(fd_.Get(), written) != 0) FailWriting(name_, ErrnoText(errno));
  }
  if (const int error = fd_.Close()) FailWriting(name_, ErrnoText(error));
}

}  // namespace files
