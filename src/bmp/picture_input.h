#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "bmp/bmp_parts.h"
#include "bmp/byte_source.h"
#include "core/unique_fd.h"

namespace bmp {

// Where a picture is read from: a file opened by name, or a descriptor that
// is already open (standard input, a pipe). A regular file is read only
// where its picture lies; anything else is read from start to end, since it
// cannot seek. A regular file lent open (Borrow) is read from its current
// offset, which is where its picture is taken to start. Failures of the system to open or read
// throw FileReadError (file_bytes.h), naming the input.
class PictureInput {
 public:
  // Throws FileReadError when the file cannot be opened or is a folder.
  // "/dev/stdin" and the like work too, as the stream they are.
  static PictureInput Open(const std::filesystem::path& path);
  // Reads `descriptor`, which stays open and the caller's, from its current
  // offset on; `name` names it in messages ("standard input").
  static PictureInput Borrow(int descriptor, std::string name);
  // Reads `descriptor`, opened by the caller in whatever way it needs, from
  // its start, and closes it when done, or at once when this throws.
  static PictureInput Adopt(int descriptor, std::string name);

  PictureInput(PictureInput&& other) noexcept;
  PictureInput& operator=(PictureInput&&) = delete;
  PictureInput(const PictureInput&) = delete;
  PictureInput& operator=(const PictureInput&) = delete;
  ~PictureInput() = default;

  const std::string& Name() const { return name_; }
  // The size of a regular file from where its picture starts; -1 for a
  // stream.
  std::int64_t FileSize() const { return size_; }

  // Fills `out` from `offset` on, counted from where the picture starts (a
  // regular file only); returns the bytes
  // read, fewer than asked only at the end of the file.
  std::size_t ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t count);
  // Reads the next bytes of a stream; 0 at its end.
  std::size_t ReadSome(std::uint8_t* out, std::size_t count);
  // Fills `out` with the next bytes of a stream; returns the bytes read,
  // fewer than asked only at its end.
  std::size_t ReadFull(std::uint8_t* out, std::size_t count);

 private:
  PictureInput(int descriptor, core::UniqueFd owned, std::string name);

  int descriptor_ = -1;
  core::UniqueFd owned_;  // descriptor_ when this input closes it
  std::string name_;
  std::uint64_t start_ = 0;  // of a regular file: where its picture starts
  std::int64_t size_ = -1;
};

// Reads the parts of a BMP picture, for DecodeParts: its headers and
// palette, then of its pixel data only what the headers say the picture can
// use (every row of an uncompressed picture; compressed data up to the end
// of the input, never more than UsablePixelBytes allows). Bytes between the
// palette and the pixels are passed over, so what a header claims is checked
// before anything of that size is read or allocated, and a file far longer
// than its picture costs nothing. A stream is read to its end, keeping only
// those bytes, and refused as TooLarge when it goes on past
// MaxInputBytes(limits). An empty input gives no bytes (the 0 x 0 picture).
// Throws DecodeError for headers that Decode would refuse and FileReadError
// when reading fails.
BmpParts ReadBmp(PictureInput& input, const DecodeLimits& limits = DecodeLimits{});

// The same from `source`, a stream read from its start: for an input whose
// first bytes were read to tell its kind, a source that gives them again
// (PictureInputSource) and then the rest.
BmpParts ReadBmp(ByteSource& source, const DecodeLimits& limits = DecodeLimits{});

// The whole input, for a PNG or JPEG file: refused as TooLarge past
// MaxInputBytes(limits) before anything of that size is read.
std::vector<std::uint8_t> ReadAllBytes(PictureInput& input,
                                       const DecodeLimits& limits = DecodeLimits{});

// An input handed to its decoder as the decoder asks for it, so
// that a stream is never held whole: first `head`, what was read of the
// input's start to tell its kind, then the rest of the input. A regular
// file is read from just after `head`. Reading stops with TooLarge where
// the input goes on past MaxInputBytes(limits), and with FileReadError when
// it fails; the decoder then sees the data end, and RethrowFailure gives
// the reason.
class PictureInputSource final : public ByteSource {
 public:
  PictureInputSource(PictureInput& input, std::vector<std::uint8_t> head,
                     const DecodeLimits& limits = DecodeLimits{});

  std::size_t Read(std::uint8_t* out, std::size_t count) noexcept override;
  void RethrowFailure() const override;

 private:
  PictureInput& input_;
  std::vector<std::uint8_t> head_;
  std::uint64_t cap_;
  std::uint64_t position_ = 0;  // bytes given so far
  std::exception_ptr failure_;
};

// Reads and decodes the BMP file at `path`: ReadBmp, then DecodeParts.
Image DecodeBmpFile(const std::filesystem::path& path, const DecodeLimits& limits = DecodeLimits{},
                    Alpha alpha = Alpha::Drop);

}  // namespace bmp
