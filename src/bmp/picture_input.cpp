#include "bmp/picture_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <span>
#include <system_error>
#include <utility>

#include "bmp/byte_reader.h"
#include "bmp/file_bytes.h"
#include "bmp/file_head.h"
#include "core/large_buffer.h"

namespace bmp {
namespace {

constexpr std::size_t kChunk = std::size_t{1} << 20;
constexpr int kPipeBytes = 1 << 20;  // the most an unprivileged process may ask for

[[noreturn]] void FailSystem(const std::string& name) {
  throw FileReadError("cannot read " + name + ": " + std::generic_category().message(errno));
}

DecodeError InputTooLong(std::uint64_t cap) {
  return DecodeError(DecodeError::Kind::TooLarge,
                     "the input goes on past " + std::to_string(cap) +
                         " bytes, more than any picture this program accepts can use");
}

// A region of the input to keep while a stream goes by.
struct Window {
  std::uint64_t start = 0;
  std::uint64_t length = 0;
  std::vector<std::uint8_t> bytes;  // what has arrived of it

  void Take(std::uint64_t position, std::span<const std::uint8_t> chunk) {
    const std::uint64_t end = start + length;
    const std::uint64_t from = std::max(position, start + bytes.size());
    const std::uint64_t to = std::min(position + chunk.size(), end);
    if (from >= to) return;
    // Grown by doubling into memory offered for huge pages: a picture of
    // many megabytes arriving through a pipe costs few copies and faults.
    const std::size_t needed = bytes.size() + static_cast<std::size_t>(to - from);
    if (needed > bytes.capacity()) {
      core::ReserveLargeBuffer(bytes,
                               static_cast<std::size_t>(std::min<std::uint64_t>(
                                   length, std::max<std::uint64_t>(needed, 2 * bytes.capacity()))));
    }
    const auto first = chunk.begin() + static_cast<std::ptrdiff_t>(from - position);
    bytes.insert(bytes.end(), first, first + static_cast<std::ptrdiff_t>(to - from));
  }
};

// Fills `out` with the next bytes of `source`; returns the bytes given,
// fewer than asked only at its end.
std::size_t ReadFull(ByteSource& source, std::uint8_t* out, std::size_t count) {
  std::size_t filled = 0;
  while (filled < count) {
    const std::size_t got = source.Read(out + filled, count - filled);
    if (got == 0) break;
    filled += got;
  }
  return filled;
}

// The parts of the picture whose headers and palette `head` holds, its pixel
// data being `pixels` (from offset 0 on).
BmpParts PartsOf(std::span<const std::uint8_t> head, const PictureFormat& format,
                 std::vector<std::uint8_t> pixels) {
  BmpParts parts{format, Palette::Read(head, format.palette), std::move(pixels)};
  parts.format.pixelOffset = 0;
  return parts;
}

BmpParts ReadBmpFromFile(PictureInput& input, const DecodeLimits& limits) {
  const std::optional<FileHead> head = ReadFileHead(input, limits);
  if (!head) return {};
  const std::uint64_t usable = UsablePixelBytes(head->format, head->fileSize);
  std::vector<std::uint8_t> pixels;
  core::ResizeLargeBuffer(pixels, static_cast<std::size_t>(usable));
  pixels.resize(input.ReadAt(head->format.pixelOffset, pixels.data(), pixels.size()));
  return PartsOf(head->bytes, head->format, std::move(pixels));
}

}  // namespace

BmpParts ReadBmp(ByteSource& source, const DecodeLimits& limits) {
  const std::uint64_t cap = MaxInputBytes(limits);
  std::vector<std::uint8_t> head(kHeadBytes);
  head.resize(ReadFull(source, head.data(), head.size()));
  source.RethrowFailure();
  if (head.empty()) return {};
  if (head.size() < kHeadBytes) {
    const PictureFormat format = ReadPictureFormat(head, head.size(), limits);
    const auto first = head.begin() + static_cast<std::ptrdiff_t>(format.pixelOffset);
    std::vector<std::uint8_t> pixels(
        first, first + static_cast<std::ptrdiff_t>(UsablePixelBytes(format, head.size())));
    return PartsOf(head, format, std::move(pixels));
  }

  // Until the stream ends its length is unknown, and with it whether the
  // file header's pixel offset lies inside the file. So the bytes at that
  // offset are kept, and those after the palette, where the pixels are
  // taken to start otherwise; the headers are checked again at the end.
  const PictureFormat provisional = ReadPictureFormat(head, cap, limits);
  const std::uint64_t usable = UsablePixelBytes(provisional, cap);
  Window atOffset{provisional.pixelOffset, usable, {}};
  Window afterPalette{provisional.pixelsAfterPalette, 0, {}};
  if (afterPalette.start < atOffset.start) {
    afterPalette.length = std::min(usable, atOffset.start - afterPalette.start);
  }
  std::uint64_t position = 0;
  const auto keep = [&](std::span<const std::uint8_t> chunk) {
    atOffset.Take(position, chunk);
    afterPalette.Take(position, chunk);
    position += chunk.size();
  };
  keep(head);
  std::vector<std::uint8_t> chunk(kChunk);
  for (;;) {
    const std::size_t got = source.Read(chunk.data(), chunk.size());
    if (got == 0) break;
    if (got > cap - position) throw InputTooLong(cap);
    keep(std::span<const std::uint8_t>(chunk).first(got));
  }
  source.RethrowFailure();

  const PictureFormat format = ReadPictureFormat(head, position, limits);
  const std::uint64_t needed = UsablePixelBytes(format, position);
  std::vector<std::uint8_t> pixels;
  if (format.pixelOffset == atOffset.start) {
    pixels = std::move(atOffset.bytes);
  } else {
    pixels = std::move(afterPalette.bytes);
    pixels.insert(pixels.end(), atOffset.bytes.begin(), atOffset.bytes.end());
  }
  pixels.resize(std::min<std::uint64_t>(pixels.size(), needed));
  return PartsOf(head, format, std::move(pixels));
}

PictureInput::PictureInput(int descriptor, core::UniqueFd owned, std::string name)
    : descriptor_(descriptor), owned_(std::move(owned)), name_(std::move(name)) {
  struct stat status {};
  if (::fstat(descriptor_, &status) != 0) FailSystem(name_);
  if (S_ISDIR(status.st_mode))
    throw FileReadError("cannot read " + name_ + ": it is a folder, not a file");
  if (S_ISFIFO(status.st_mode)) {
    // A larger pipe lets the writer run ahead, so that reader and writer
    // take turns less often. Only a wish: the system may keep its size.
    ::fcntl(descriptor_, F_SETPIPE_SZ, kPipeBytes);
  }
  if (!S_ISREG(status.st_mode)) return;
  // A file lent open (standard input) may have been read from already (a
  // shell's "{ dd bs=N count=1 of=/dev/null; bmp2hex -; } < file"): its
  // picture starts where the reading stopped.
  if (!owned_) {
    const off_t offset = ::lseek(descriptor_, 0, SEEK_CUR);
    start_ = offset > 0 ? static_cast<std::uint64_t>(offset) : 0;
  }
  size_ = std::max<std::int64_t>(0, status.st_size - static_cast<std::int64_t>(start_));
}

PictureInput PictureInput::Open(const std::filesystem::path& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) FailSystem(path.string());
  return Adopt(descriptor, path.string());
}

PictureInput PictureInput::Adopt(int descriptor, std::string name) {
  return PictureInput(descriptor, core::UniqueFd(descriptor), std::move(name));
}

PictureInput PictureInput::Borrow(int descriptor, std::string name) {
  return PictureInput(descriptor, core::UniqueFd(), std::move(name));
}

PictureInput::PictureInput(PictureInput&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      owned_(std::move(other.owned_)),
      name_(std::move(other.name_)),
      start_(other.start_),
      size_(other.size_) {}

std::size_t PictureInput::ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) {
  std::size_t filled = 0;
  while (filled < count) {
    const ssize_t got = ::pread(descriptor_, out + filled, count - filled,
                                static_cast<off_t>(start_ + offset + filled));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) FailSystem(name_);
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  return filled;
}

std::size_t PictureInput::ReadSome(std::uint8_t* out, std::size_t count) {
  for (;;) {
    const ssize_t got = ::read(descriptor_, out, count);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) FailSystem(name_);
  }
}

std::size_t PictureInput::ReadFull(std::uint8_t* out, std::size_t count) {
  std::size_t filled = 0;
  while (filled < count) {
    const std::size_t got = ReadSome(out + filled, count - filled);
    if (got == 0) break;
    filled += got;
  }
  return filled;
}

std::optional<FileHead> ReadFileHead(PictureInput& input, const DecodeLimits& limits) {
  const auto fileSize = static_cast<std::uint64_t>(input.FileSize());
  std::vector<std::uint8_t> head(
      static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, kHeadBytes)));
  head.resize(input.ReadAt(0, head.data(), head.size()));
  if (head.empty()) return std::nullopt;
  // A file that shrank since its size was asked is taken as it now is.
  const std::uint64_t size = head.size() < kHeadBytes ? head.size() : fileSize;
  const PictureFormat format = ReadPictureFormat(head, size, limits);
  return FileHead{std::move(head), size, format};
}

BmpParts ReadBmp(PictureInput& input, const DecodeLimits& limits) {
  if (input.FileSize() >= 0) return ReadBmpFromFile(input, limits);
  PictureInputSource source(input, {}, limits);
  return ReadBmp(source, limits);
}

std::vector<std::uint8_t> ReadAllBytes(PictureInput& input, const DecodeLimits& limits) {
  const std::uint64_t cap = MaxInputBytes(limits);
  std::vector<std::uint8_t> bytes;
  if (input.FileSize() >= 0) {
    const auto size = static_cast<std::uint64_t>(input.FileSize());
    if (size > cap) throw InputTooLong(cap);
    core::ResizeLargeBuffer(bytes, static_cast<std::size_t>(size));
    bytes.resize(input.ReadAt(0, bytes.data(), bytes.size()));
    return bytes;
  }
  std::vector<std::uint8_t> chunk(kChunk);
  for (;;) {
    const std::size_t got = input.ReadSome(chunk.data(), chunk.size());
    if (got == 0) return bytes;
    if (got > cap - bytes.size()) throw InputTooLong(cap);
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
  }
}

Image DecodeBmpFile(const std::filesystem::path& path, const DecodeLimits& limits, Alpha alpha) {
  PictureInput input = PictureInput::Open(path);
  return DecodeParts(ReadBmp(input, limits), limits, alpha);
}

PictureInputSource::PictureInputSource(PictureInput& input, std::vector<std::uint8_t> head,
                                       const DecodeLimits& limits)
    : input_(input), head_(std::move(head)), cap_(MaxInputBytes(limits)) {}

std::size_t PictureInputSource::Read(std::uint8_t* out, std::size_t count) noexcept {
  if (position_ < head_.size()) {
    const std::size_t given = std::min(count, head_.size() - static_cast<std::size_t>(position_));
    std::copy_n(head_.begin() + static_cast<std::ptrdiff_t>(position_), given, out);
    position_ += given;
    return given;
  }
  if (failure_) return 0;
  try {
    // One byte more than the cap allows tells an input that goes on past it.
    const auto asked =
        static_cast<std::size_t>(std::min<std::uint64_t>(count, cap_ + 1 - position_));
    const std::size_t got =
        input_.FileSize() >= 0 ? input_.ReadAt(position_, out, asked) : input_.ReadSome(out, asked);
    if (position_ + got > cap_) throw InputTooLong(cap_);
    position_ += got;
    return got;
  } catch (...) {
    failure_ = std::current_exception();
    return 0;
  }
}

void PictureInputSource::RethrowFailure() const {
  if (failure_) std::rethrow_exception(failure_);
}

}  // namespace bmp
