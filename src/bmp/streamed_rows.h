#pragma once

#include <cstdint>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "bmp/bmp_header.h"
#include "bmp/picture_input.h"

namespace bmp {

// The rows of an uncompressed 24-bit BMP picture, read from its file a block
// of rows at a time as they are asked for, top row first: the rows Decode
// would give, without ever holding the picture whole. A picture of any size
// passes through one buffer of a few hundred kilobytes, which is quicker than
// reading it into fresh memory of its size (every page of which the system
// must clear first), and each block is read just before its rows are used,
// while it is still in the processor's cache.
class StreamedRows {
 public:
  // The rows of `input`, a regular file whose headers ReadPictureFormat has
  // found to describe an uncompressed 24-bit picture, `format`.
  StreamedRows(PictureInput input, const PictureFormat& format);

  std::int32_t Width() const { return format_.width; }
  std::int32_t Height() const { return format_.height; }

  // The next row down: Width() pixels of three bytes, blue, green, red, valid
  // until the next call. Called at most Height() times. Throws DecodeError
  // (Truncated) when the file has been cut short since it was opened, and
  // FileReadError when reading fails.
  const std::uint8_t* Next();

 private:
  // Reads the block of rows that starts with picture row `first`.
  void ReadBlock(std::int32_t first);

  PictureInput input_;
  PictureFormat format_;
  std::int32_t rowsPerBlock_ = 1;
  std::vector<std::uint8_t> block_;  // the block's rows as the file stores them
  std::int32_t blockFirst_ = 0;      // the picture row of the block's top row
  std::int32_t blockEnd_ = 0;        // one past its bottom row
  std::int32_t nextRow_ = 0;
};

}  // namespace bmp
