#include "files/temporary_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <system_error>

namespace files {
namespace {

namespace fs = std::filesystem;

constexpr int kNameAttempts = 100;

[[noreturn]] void ThrowErrno(int error) { throw std::system_error(error, std::generic_category()); }

fs::path FolderOf(const fs::path& target) {
  fs::path folder = target.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// The name under which the system reaches the file behind an open descriptor.
std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Tries fresh names beside `target` with `create` until one is taken; a name
// is never shared with another writer, since `create` fails with EEXIST for a
// name in use.
template <class Create>
fs::path TakeFreshName(const fs::path& target, Create create) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    fs::path name = target;
    name += ".tmp-" + std::to_string(random() % 1000000000u);
    if (create(name)) return name;
    if (errno != EEXIST) ThrowErrno(errno);
  }
  ThrowErrno(EEXIST);
}

// An unnamed file in `folder`, or none where the file system (or the system)
// cannot make one or give it a name later.
core::UniqueFd CreateUnnamed(const fs::path& folder) {
#ifdef O_TMPFILE
  core::UniqueFd fd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
  if (!fd) {
    // Kernels without unnamed files see a folder opened for writing.
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return {};
    ThrowErrno(errno);
  }
  // The file is named later through /proc.
  if (::access(DescriptorPath(fd.Get()).c_str(), F_OK) != 0) return {};
  return fd;
#else
  (void)folder;
  return {};
#endif
}

}  // namespace

TemporaryFile::TemporaryFile(const fs::path& target) : fd_(CreateUnnamed(FolderOf(target))) {
  if (fd_) return;
  int fd = -1;
  const fs::path name = TakeFreshName(target, [&fd](const fs::path& candidate) {
    fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return fd >= 0;
  });
  fd_ = core::UniqueFd(fd);
  Name(name);
}

TemporaryFile::~TemporaryFile() {
  if (named_) ::unlink(named_->path.c_str());
}

void TemporaryFile::Name(fs::path name) {
  try {
    named_.emplace(name);
  } catch (...) {
    ::unlink(name.c_str());
    throw;
  }
}

void TemporaryFile::MoveTo(const fs::path& target) {
  if (!named_) {
    const std::string self = DescriptorPath(fd_.Get());
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      if (const int error = fd_.Close()) ThrowErrno(error);
      return;
    }
    if (errno != EEXIST) ThrowErrno(errno);
    // A link cannot replace a file; a name of its own beside the target and a
    // rename over it can.
    Name(TakeFreshName(target, [&self](const fs::path& candidate) {
      return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }));
  }
  if (const int error = fd_.Close()) ThrowErrno(error);
  if (::rename(named_->path.c_str(), target.c_str()) != 0) ThrowErrno(errno);
  named_.reset();
}

}  // namespace files
