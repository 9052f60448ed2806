#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "bmp/bmp_header.h"
#include "bmp/file_head.h"
#include "bmp/palette.h"
#include "bmp/picture_input.h"
#include "bmp/uncompressed_rows.h"

namespace bmp {

// The rows of an uncompressed BMP picture, read from its file a block of rows
// at a time as they are asked for, top row first, converted to 24 bits a row
// at a time: the rows Decode would give, without ever holding the picture
// whole. A picture of any size passes through one buffer of a few hundred
// kilobytes, which is quicker than reading it into fresh memory of its size
// (every page of which the system must clear first), and each block is read
// just before its rows are used, while it is still in the processor's cache.
// Opacity is not read.
class StreamedRows {
 public:
  // The rows of `input`, a regular file whose head ReadFileHead has read and
  // found to describe an uncompressed picture. Throws DecodeError
  // (Unsupported) where Decode would.
  StreamedRows(PictureInput input, const FileHead& head);

  std::int32_t Width() const { return format_.width; }
  std::int32_t Height() const { return format_.height; }

  // The next row down: Width() pixels of three bytes, blue, green, red, valid
  // until the next call. Called at most Height() times. Throws DecodeError
  // (Truncated) when the file has been cut short since it was opened, and
  // FileReadError when reading fails.
  const std::uint8_t* Next();

  // For a picture of palette indices: its palette (every index safe to look
  // up), else nullptr.
  const Palette* IndexedPalette() const { return palette_ ? &*palette_ : nullptr; }
  // The bits of one palette index: 1, 2, 4 or 8.
  int IndexBits() const { return format_.bitCount; }
  // Instead of Next, for a picture with an IndexedPalette(): the next row down
  // as the file stores its indices, IndexBits() bits each, the leftmost pixel
  // in the most significant bits of its byte; valid until the next call.
  // Throws what Next throws.
  const std::uint8_t* NextIndices() { return NextStored(); }

 private:
  // The next row down as the file stores it.
  const std::uint8_t* NextStored();

  // Reads the block of rows that starts with picture row `first`.
  void ReadBlock(std::int32_t first);

  PictureInput input_;
  PictureFormat format_;
  std::size_t rowBytes_ = 0;  // the bytes of a stored row without its padding
  std::int32_t rowsPerBlock_ = 1;
  std::vector<std::uint8_t> block_;  // the block's rows as the file stores them
  std::int32_t blockFirst_ = 0;      // the picture row of the block's top row
  std::int32_t blockEnd_ = 0;        // one past its bottom row
  std::int32_t nextRow_ = 0;
  std::optional<Palette> palette_;  // for palette indices
  // Pictures of other than 24 bits: their rows are converted into row_.
  RowConverter convert_;
  std::vector<std::uint8_t> row_;
};

}  // namespace bmp
