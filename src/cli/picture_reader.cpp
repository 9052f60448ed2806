#include "cli/picture_reader.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <span>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "bmp/file_bytes.h"
#include "bmp/picture_input.h"
#include "bmp/picture_rows.h"
#include "bmp/png_jpeg.h"
#include "cli/picture_kind.h"
#include "core/unique_fd.h"

namespace cli {
namespace {

[[noreturn]] void Refuse(const std::string& reason) {
  throw bmp::DecodeError(bmp::DecodeError::Kind::Unsupported, reason);
}

// Refuses what is not a file of bytes that ends: a folder, a device (/dev/zero
// never ends, a terminal waits for typing). Pipes and sockets are read.
void CheckReadable(int descriptor, bool standardInput) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) {
    throw bmp::FileReadError("cannot read it: " + std::generic_category().message(errno));
  }
  if (S_ISDIR(status.st_mode)) Refuse("it is a folder, not a picture file");
  if (S_ISCHR(status.st_mode) && standardInput && ::isatty(descriptor) == 1) {
    Refuse("standard input is a terminal; give a picture file, or send one through a pipe");
  }
  if (S_ISCHR(status.st_mode)) Refuse("it is a character device, not a picture file");
  if (S_ISBLK(status.st_mode)) Refuse("it is a block device, not a picture file");
}

// A pipe that gives `head` and then the rest of `source`, for a reader that
// must see a stream from its start after its first bytes were read to tell
// its kind. A thread of its own copies the bytes; it stops at the end of the
// source, or when it finds the reading end closed. It is left to run, since
// a source that goes quiet can keep it waiting for as long as it likes; the
// program's end ends it.
class Relay {
 public:
  Relay(std::vector<std::uint8_t> head, int source) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
      throw bmp::FileReadError("cannot read it: " + std::generic_category().message(errno));
    }
    reading_ = ends[0];
    // The thread reads a descriptor of its own, so that the caller may close
    // its own at any time without the number passing to another file while
    // the thread still reads it.
    const int own = ::fcntl(source, F_DUPFD_CLOEXEC, 0);
    if (own < 0) {
      const int error = errno;
      ::close(ends[0]);
      ::close(ends[1]);
      throw bmp::FileReadError("cannot read it: " + std::generic_category().message(error));
    }
    std::thread(Copy, std::move(head), own, ends[1]).detach();
  }
  ~Relay() { ::close(reading_); }
  Relay(const Relay&) = delete;
  Relay& operator=(const Relay&) = delete;

  int Descriptor() const { return reading_; }

 private:
  static bool WriteAll(int to, const std::uint8_t* bytes, std::size_t size) {
    while (size > 0) {
      const ssize_t written = ::write(to, bytes, size);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return false;
      bytes += written;
      size -= static_cast<std::size_t>(written);
    }
    return true;
  }

  static void Copy(std::vector<std::uint8_t> head, int source, int to) {
    // A closed reading end is the reader's way of saying it has enough; the
    // write then fails, and must not end the program by a signal.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    std::vector<std::uint8_t> chunk(std::size_t{1} << 16);
    bool open = WriteAll(to, head.data(), head.size());
    while (open) {
      const ssize_t got = ::read(source, chunk.data(), chunk.size());
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      open = WriteAll(to, chunk.data(), static_cast<std::size_t>(got));
    }
    ::close(to);
    ::close(source);
  }

  int reading_ = -1;
};

// A BMP file or stream is read by the BMP reader, which keeps only what its
// headers say the picture uses; PNG and JPEG are decoded as they are read.
// `head` holds the input's first bytes, already read to tell its kind.
bmp::Image Decode(PictureKind kind, bmp::PictureInput& input, std::vector<std::uint8_t> head,
                  bmp::Alpha alpha) {
  if (kind == PictureKind::Bmp) {
    return bmp::Decode(bmp::ReadBmpBytes(input), bmp::DecodeLimits{}, alpha);
  }
  bmp::PictureInputSource source(input, head);
  switch (kind) {
    case PictureKind::Png: return bmp::DecodePng(source, bmp::DecodeLimits{}, alpha);
    case PictureKind::Jpeg: return bmp::DecodeJpeg(source, bmp::DecodeLimits{});
    case PictureKind::Bmp:
    case PictureKind::Other: break;
  }
  Refuse(RefusalOf(head));
}

bmp::PictureRows ReadFile(bmp::PictureInput input, bmp::Alpha alpha) {
  std::vector<std::uint8_t> head(kKindBytes);
  head.resize(input.ReadAt(0, head.data(), head.size()));
  // An empty file is the picture of no pixels, as the window takes it.
  if (head.empty()) return bmp::PictureRows(bmp::Image{});
  const PictureKind kind = PictureKindOf(head);
  // A BMP file is read row by row where it can be.
  if (kind == PictureKind::Bmp) {
    return bmp::ReadBmpRows(std::move(input), bmp::DecodeLimits{}, alpha);
  }
  return bmp::PictureRows(Decode(kind, input, std::move(head), alpha));
}

bmp::Image ReadStream(bmp::PictureInput& input, int descriptor, bmp::Alpha alpha) {
  std::vector<std::uint8_t> head(kKindBytes);
  head.resize(input.ReadFull(head.data(), head.size()));
  if (head.empty()) return bmp::Image{};
  const PictureKind kind = PictureKindOf(head);
  if (kind != PictureKind::Bmp) return Decode(kind, input, std::move(head), alpha);
  // The BMP reader reads the stream itself, from its start.
  const Relay relay(head, descriptor);
  bmp::PictureInput relayed = bmp::PictureInput::Borrow(relay.Descriptor(), input.Name());
  return Decode(kind, relayed, std::move(head), alpha);
}

}  // namespace

bmp::PictureRows ReadPicture(const std::string& input, bmp::Alpha alpha) {
  const bool standardInput = input == kStandardInput;
  core::UniqueFd opened(standardInput ? -1 : ::open(input.c_str(), O_RDONLY | O_CLOEXEC));
  if (!standardInput && opened.Get() < 0) {
    throw bmp::FileReadError("cannot read it: " + std::generic_category().message(errno));
  }
  const int descriptor = standardInput ? STDIN_FILENO : opened.Get();
  CheckReadable(descriptor, standardInput);
  // A file read row by row keeps its descriptor until the rows are done.
  bmp::PictureInput picture = standardInput
                                  ? bmp::PictureInput::Borrow(descriptor, "standard input")
                                  : bmp::PictureInput::Adopt(opened.Release(), input);
  if (picture.FileSize() >= 0) return ReadFile(std::move(picture), alpha);
  return bmp::PictureRows(ReadStream(picture, descriptor, alpha));
}

}  // namespace cli
