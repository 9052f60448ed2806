#include "bmp/bmp_decoder.h"

#include <span>
#include <utility>

#include "bmp/bmp_header.h"
#include "bmp/image_builder.h"
#include "bmp/palette.h"
#include "bmp/rle.h"
#include "bmp/uncompressed_rows.h"

namespace bmp {

Image Decode(std::vector<std::uint8_t> file, const DecodeLimits& limits) {
  if (file.empty()) return Image{};
  const PictureFormat format = ReadPictureFormat(file, limits);
  if (format.encoding == Encoding::Bgr24) return AdoptBgr24Rows(std::move(file), format);

  // Everything else is converted into storage of its own, the one allocation
  // the decoder makes; the file's bytes are released on return.
  Image image = ImageBuilder::Blank(format.width, format.height);
  const std::span<const std::uint8_t> bytes(file);
  switch (format.encoding) {
    case Encoding::Indexed:
      DecodeIndexedRows(bytes, format, Palette::Read(bytes, format.palette), image);
      break;
    case Encoding::Masked: DecodeMaskedRows(bytes, format, image); break;
    default: DecodeRle(bytes, format, Palette::Read(bytes, format.palette), image); break;
  }
  return image;
}

}  // namespace bmp
