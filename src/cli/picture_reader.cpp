#include "cli/picture_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

#include "bmp/file_bytes.h"
#include "bmp/input_kinds.h"
#include "bmp/picture_input.h"
#include "bmp/picture_rows.h"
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

// The picture of `input`, whose first bytes `head` holds: a regular file of
// a kind read where its rows lie is read so, anything else decoded from a
// source that gives `head` again and then the rest of the input.
std::vector<bmp::PictureRows> Read(bmp::PictureInput input, std::vector<std::uint8_t> head,
                                   bmp::Alpha alpha) {
  std::vector<bmp::PictureRows> frames;
  // An empty input is the picture of no pixels, as the window takes it.
  if (head.empty()) {
    frames.emplace_back(bmp::Image{});
    return frames;
  }
  const bmp::InputKind* kind = bmp::KindOf(head);
  if (kind == nullptr) Refuse(RefusalOf(head));
  if (input.FileSize() >= 0 && kind->readFile != nullptr) {
    frames.push_back(kind->readFile(std::move(input), bmp::DecodeLimits{}, alpha));
    return frames;
  }
  bmp::PictureInputSource source(input, std::move(head));
  for (bmp::Image& frame : kind->decode(source, bmp::DecodeLimits{}, alpha)) {
    frames.emplace_back(std::move(frame));
  }
  return frames;
}

}  // namespace

std::vector<bmp::PictureRows> ReadPicture(const std::string& input, bmp::Alpha alpha) {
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
  std::vector<std::uint8_t> head(bmp::kKindBytes);
  head.resize(picture.FileSize() >= 0 ? picture.ReadAt(0, head.data(), head.size())
                                      : picture.ReadFull(head.data(), head.size()));
  return Read(std::move(picture), std::move(head), alpha);
}

}  // namespace cli
