/*
 * Turns the bytes of a BMP file into an Image, first reading headers and palette, then choosing a
 * pixel decoder by the encoding. Decode does both steps, while DecodeParts starts from parts
 * already read. Encodings that bring their own storage return from the first switch; the others
 * fill a blank image made between the two switches.
 */
#include "bmp/bmp_decoder.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>

#include "bmp/bmp_header.h"
#include "bmp/bmp_parts.h"
#include "bmp/huffman1d.h"
#include "bmp/image_builder.h"
#include "bmp/palette.h"
#include "bmp/png_jpeg.h"
#include "bmp/rle.h"
#include "bmp/uncompressed_rows.h"

namespace bmp {
namespace {

// An embedded PNG or JPEG must be the picture the header describes.
Image CheckEmbeddedSize(Image image, const PictureFormat& format, const char* kind) {
  // The format's height is already positive, its sign having become the row order, so a negative
  // header height compares by its size.
  if (image.Width() != format.width || image.Height() != format.height) {
    throw DecodeError(DecodeError::Kind::Malformed,
                      std::string("the embedded ") + kind + " picture is " +
                          std::to_string(image.Width()) + " x " + std::to_string(image.Height()) +
                          " pixels, but the bitmap header says " + std::to_string(format.width) +
                          " x " + std::to_string(format.height));
  }
  return image;
}

}  // namespace

Image Decode(std::vector<std::uint8_t> file, const DecodeLimits& limits, Alpha alpha) {
  // Must precede ReadPictureFormat, which throws on input without "BM".
  if (file.empty()) return Image{};
  const PictureFormat format = ReadPictureFormat(file, limits);
  const Palette palette = Palette::Read(file, format.palette);
  // The bytes are moved only now, after the headers and palette have been read from them.
  return DecodeParts({format, palette, std::move(file)}, limits, alpha);
}

Image DecodeParts(BmpParts parts, const DecodeLimits& limits, Alpha alpha) {
  const PictureFormat& format = parts.format;
  // subspan needs an offset within the bytes; the minimum turns one past the end into an empty
  // span.
  const std::span<const std::uint8_t> pixels =
      std::span<const std::uint8_t>(parts.bytes)
          .subspan(std::min(format.pixelOffset, parts.bytes.size()));
  switch (format.encoding) {
    // Hands over the whole buffer that `pixels` points into, so the span must not be used after
    // this. `format` stays valid, since only the bytes are moved.
    case Encoding::Bgr24: return AdoptBgr24Rows(std::move(parts.bytes), format);
    case Encoding::Png: return CheckEmbeddedSize(DecodePng(pixels, limits, alpha), format, "PNG");
    case Encoding::Jpeg: return CheckEmbeddedSize(DecodeJpeg(pixels, limits), format, "JPEG");
    case Encoding::Indexed:
    case Encoding::Masked:
    case Encoding::Rgba64:
    case Encoding::Rle8:
    case Encoding::Rle4:
    case Encoding::Rle24:
    case Encoding::Huffman1D: break;
  }

  // Everything else is converted into storage of its own, the one allocation
  // the decoder makes besides the opacity asked for; the file's bytes are
  // released on return.
  Image image = ImageBuilder::Blank(format.width, format.height);
  // A masked picture whose alpha mask is 0 gets no opacity even under Alpha::Keep.
  if (alpha == Alpha::Keep && CarriesAlpha(format)) ImageBuilder::AddAlpha(image);
  switch (format.encoding) {
    case Encoding::Indexed:
    case Encoding::Masked:
    // This decoder takes the whole file and the format, whereas the RLE and Huffman decoders take
    // the span that starts at the pixels.
    case Encoding::Rgba64: DecodeUncompressedRows(parts.bytes, format, parts.palette, image); break;
    case Encoding::Rle8:
    case Encoding::Rle4:
    case Encoding::Rle24: DecodeRle(pixels, format, parts.palette, image); break;
    case Encoding::Huffman1D: DecodeHuffman1D(pixels, format, parts.palette, image); break;
    case Encoding::Bgr24:
    case Encoding::Png:
    case Encoding::Jpeg: break;  // returned above
  }
  return image;
}

}  // namespace bmp
