#pragma once

#include <cstdint>
#include <variant>

#include "bmp/bmp_decoder.h"
#include "bmp/picture_input.h"
#include "bmp/streamed_rows.h"

namespace bmp {

// A picture handed out a row at a time, top row first: one decoded whole, or
// an uncompressed BMP file whose rows are read as they are asked for.
class PictureRows {
 public:
  explicit PictureRows(Image image) : source_(std::move(image)) {}
  explicit PictureRows(StreamedRows rows) : source_(std::move(rows)) {}

  std::int32_t Width() const;
  std::int32_t Height() const;
  bool HasAlpha() const;

  // One row: Width() pixels of blue, green, red, and with HasAlpha() their
  // opacity (else nullptr); valid until the next call.
  struct Row {
    const std::uint8_t* colours = nullptr;
    const std::uint8_t* alpha = nullptr;
  };

  // The next row down. Called at most Height() times. Throws what
  // StreamedRows::Next throws.
  Row Next();

  // Reads a picture read row by row into memory whole, as Decode would have,
  // so that no read is left to fail once rows are handed out; a picture
  // decoded whole stays as it is. Only before the first row is taken. Throws
  // what Next throws.
  void ReadWhole();

  // For a picture of palette indices read row by row: its palette, else
  // nullptr. Such a picture may be read with NextIndices instead of Next.
  const Palette* IndexedPalette() const;
  // The bits of one index and the next row down as the file stores its
  // indices (see StreamedRows). Only for a picture with an IndexedPalette().
  int IndexBits() const;
  const std::uint8_t* NextIndices();

 private:
  std::variant<Image, StreamedRows> source_;
  std::int32_t nextRow_ = 0;  // for a decoded picture
};

// Reads the BMP file `input` (a regular file): an uncompressed picture as
// rows read when they are asked for, once its headers have been checked as
// Decode checks them; a compressed one, or one whose opacity is to be kept,
// decoded whole (ReadBmp, then DecodeParts). Throws what those throw.
PictureRows ReadBmpRows(PictureInput input, const DecodeLimits& limits = DecodeLimits{},
                        Alpha alpha = Alpha::Drop);

}  // namespace bmp
