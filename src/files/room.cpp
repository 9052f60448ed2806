#include "files/room.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <limits>
#include <mutex>
#include <string>

#include "files/output_error.h"

namespace files {
namespace {

[[noreturn]] void FailWriting(const std::filesystem::path& name, const std::string& reason) {
  throw OutputFileError(OutputFileError::Stage::Write, name, reason);
}

std::string Bytes(std::uint64_t count) { return std::to_string(count) + " bytes"; }

// The check of room where blocks cannot be allocated ahead: the file's own
// blocks come free for its new content.
void CheckFreeRoom(int fd, const std::filesystem::path& name, std::uint64_t size,
                   const struct stat& existing) {
  struct statvfs fileSystem {};
  if (::fstatvfs(fd, &fileSystem) != 0) return;
  const std::uint64_t room = std::uint64_t{fileSystem.f_bavail} * fileSystem.f_frsize +
                             static_cast<std::uint64_t>(existing.st_blocks) * 512;
  if (size > room) {
    FailWriting(name,
                "its file system has room for " + Bytes(room) + ", " + Bytes(size) + " are needed");
  }
}

}  // namespace

void ReserveRoom(int fd, const std::filesystem::path& name, std::uint64_t size,
                 const struct stat& existing) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      size > limit.rlim_cur) {
    FailWriting(name, "it would hold " + Bytes(size) +
                          ", past the limit on file sizes (ulimit -f) of " + Bytes(limit.rlim_cur));
  }
  if (size == 0) return;
  if (size > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
    FailWriting(name, ErrnoText(EFBIG));
  }
  // Two allocations running at once on a nearly full file system can each
  // take part of the room, both fail and both give their part back, so that
  // neither output is written though there was room for one: the outputs of
  // one run set their room aside one after another.
  static std::mutex oneAtATime;
  const std::lock_guard lock(oneAtATime);
  int result = 0;
  do {
    result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size));
  } while (result != 0 && errno == EINTR);
  if (result == 0) return;
  if (errno == EOPNOTSUPP || errno == ENOSYS) {
    CheckFreeRoom(fd, name, size, existing);
    return;
  }
  FailWriting(name, "no room can be set aside for its " + Bytes(size) + ": " + ErrnoText(errno));
}

}  // namespace files
