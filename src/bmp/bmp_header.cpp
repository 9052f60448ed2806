#include "bmp/bmp_header.h"

#include <algorithm>
#include <limits>
#include <string>

#include "bmp/bitfields.h"
#include "bmp/byte_reader.h"
#include "bmp/size_math.h"

namespace bmp {
namespace {

using Kind = DecodeError::Kind;

constexpr std::size_t kFileHeaderSize = 14;

// The versions of the bitmap header, told apart by its size.
enum class HeaderKind {
  Os2Core,  // 12 bytes, 16-bit dimensions, 3-byte palette entries
  Os2V2,    // 16 to 64 bytes; the fields it cuts off count as zero
  Info,     // 40 bytes; bit masks, if any, follow it
  InfoV2,   // 52 bytes, with red, green and blue masks
  InfoV3,   // 56 bytes, adds an alpha mask
  InfoV4,   // 108 bytes, adds colour space fields
  InfoV5,   // 124 bytes, adds rendering intent and colour profile
};

// The compression field, named by what it means in the header family that
// wrote it: OS/2 2.x gives 3 and 4 other meanings than Windows does.
enum class Compression {
  None,
  Rle8,
  Rle4,
  Rle24,
  Bitfields,
  AlphaBitfields,
  Huffman1D,
  Jpeg,
  Png,
  Cmyk,
  Unknown,
};

// The fields of any bitmap header version that decoding depends on; those a
// version lacks keep these defaults.
struct InfoHeader {
  std::uint32_t size = 0;
  HeaderKind kind = HeaderKind::Info;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t planes = 0;
  std::uint16_t bitCount = 0;
  std::uint32_t compressionCode = 0;
  Compression compression = Compression::None;
  std::uint32_t colorsUsed = 0;
  BitMasks masks;
  std::size_t end = 0;  // offset just past the header and any bit masks after it
};

// Bit-field compressions give their channels by masks, inside the larger
// headers or after the 40-byte one.
bool CarriesMasks(Compression compression) {
  return compression == Compression::Bitfields || compression == Compression::AlphaBitfields;
}

[[noreturn]] void Fail(Kind kind, const std::string& reason) { throw DecodeError(kind, reason); }

std::string Number(std::uint64_t value) { return std::to_string(value); }

HeaderKind KindOfHeader(std::uint32_t size) {
  switch (size) {
    case 12: return HeaderKind::Os2Core;
    case 40: return HeaderKind::Info;
    case 52: return HeaderKind::InfoV2;
    case 56: return HeaderKind::InfoV3;
    case 108: return HeaderKind::InfoV4;
    case 124: return HeaderKind::InfoV5;
    default: break;
  }
  if (size >= 16 && size <= 64) return HeaderKind::Os2V2;
  Fail(Kind::Malformed, "the bitmap header size " + Number(size) +
                            " is none that BMP defines (12, 16 to 64, 108 or 124 bytes)");
}

Compression ClassifyCompression(HeaderKind kind, std::uint32_t code) {
  if (kind == HeaderKind::Os2Core) return Compression::None;
  if (kind == HeaderKind::Os2V2) {
    switch (code) {
      case 0: return Compression::None;
      case 1: return Compression::Rle8;
      case 2: return Compression::Rle4;
      case 3: return Compression::Huffman1D;
      case 4: return Compression::Rle24;
      default: return Compression::Unknown;
    }
  }
  switch (code) {
    case 0: return Compression::None;
    case 1: return Compression::Rle8;
    case 2: return Compression::Rle4;
    case 3: return Compression::Bitfields;
    case 4: return Compression::Jpeg;
    case 5: return Compression::Png;
    case 6: return Compression::AlphaBitfields;
    case 11:
    case 12:
    case 13: return Compression::Cmyk;
    default: return Compression::Unknown;
  }
}

// Reads the bitmap header that follows the file header, and the bit masks
// that follow a 40-byte header.
InfoHeader ReadInfoHeader(std::span<const std::uint8_t> file) {
  InfoHeader info;
  ByteReader sizeField(file.subspan(kFileHeaderSize), "the size field of the bitmap header");
  info.size = sizeField.U32();
  info.kind = KindOfHeader(info.size);
  if (file.size() - kFileHeaderSize < info.size) {
    Fail(Kind::Truncated, "the file ends inside its " + Number(info.size) + "-byte bitmap header");
  }
  const std::uint8_t* header = file.data() + kFileHeaderSize;
  // OS/2 2.x headers may stop after any field; what they leave out is zero.
  const auto field32 = [&](std::size_t offset) -> std::uint32_t {
    return offset + 4 <= info.size ? LoadU32(header + offset) : 0;
  };

  if (info.kind == HeaderKind::Os2Core) {
    info.width = LoadU16(header + 4);
    info.height = LoadU16(header + 6);
    info.planes = LoadU16(header + 8);
    info.bitCount = LoadU16(header + 10);
  } else {
    info.width = static_cast<std::int32_t>(LoadU32(header + 4));
    info.height = static_cast<std::int32_t>(LoadU32(header + 8));
    info.planes = LoadU16(header + 12);
    info.bitCount = LoadU16(header + 14);
    info.compressionCode = field32(16);
    info.colorsUsed = field32(32);
  }
  info.compression = ClassifyCompression(info.kind, info.compressionCode);
  info.end = kFileHeaderSize + info.size;

  const bool hasMasks = CarriesMasks(info.compression);
  if (hasMasks && info.kind == HeaderKind::Info) {
    const std::size_t maskBytes = info.compression == Compression::AlphaBitfields ? 16 : 12;
    ByteReader masks(file.subspan(info.end), "the bit masks after the bitmap header");
    const std::uint8_t* fields = masks.Take(maskBytes);
    info.masks = {LoadU32(fields), LoadU32(fields + 4), LoadU32(fields + 8)};
    info.end += maskBytes;
  } else if (hasMasks) {
    info.masks = {field32(40), field32(44), field32(48)};
  }
  return info;
}

void CheckCompression(const InfoHeader& info) {
  switch (info.compression) {
    case Compression::Jpeg: Fail(Kind::Unsupported, "JPEG inside a BMP is not supported");
    case Compression::Png: Fail(Kind::Unsupported, "PNG inside a BMP is not supported");
    case Compression::Huffman1D:
      Fail(Kind::Unsupported, "Huffman-compressed OS/2 bitmaps are not supported");
    case Compression::Cmyk: Fail(Kind::Unsupported, "CMYK bitmaps are not supported");
    case Compression::Unknown:
      Fail(Kind::Malformed, "compression type " + Number(info.compressionCode) + " is unknown");
    default: break;
  }
}

void CheckBitCount(std::uint16_t bitCount) {
  switch (bitCount) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: return;
    case 64: Fail(Kind::Unsupported, "64-bit pictures are not supported");
    default: Fail(Kind::Malformed, Number(bitCount) + " bits per pixel is no BMP pixel depth");
  }
}

const char* CompressionName(Compression compression) {
  switch (compression) {
    case Compression::Rle8: return "RLE8";
    case Compression::Rle4: return "RLE4";
    case Compression::Rle24: return "RLE24";
    default: return "bit-field";
  }
}

Encoding EncodingOf(const InfoHeader& info) {
  const std::uint16_t bits = info.bitCount;
  const auto require = [&](bool fits, const char* what) {
    if (!fits) {
      Fail(Kind::Malformed, std::string(CompressionName(info.compression)) + " compression needs " +
                                what + " bits per pixel, not " + Number(bits));
    }
  };
  switch (info.compression) {
    case Compression::Rle8: require(bits == 8, "8"); return Encoding::Rle8;
    case Compression::Rle4: require(bits == 4, "4"); return Encoding::Rle4;
    case Compression::Rle24: require(bits == 24, "24"); return Encoding::Rle24;
    case Compression::Bitfields:
    case Compression::AlphaBitfields:
      require(bits == 16 || bits == 32, "16 or 32");
      return Encoding::Masked;
    default: break;
  }
  if (bits <= 8) return Encoding::Indexed;
  return bits == 24 ? Encoding::Bgr24 : Encoding::Masked;
}

void CheckDimensions(const InfoHeader& info, const DecodeLimits& limits) {
  if (info.width == 0) Fail(Kind::Malformed, "the picture's width is 0");
  if (info.width < 0) {
    Fail(Kind::Malformed, "the picture's width " + std::to_string(info.width) + " is negative");
  }
  if (info.height == 0) Fail(Kind::Malformed, "the picture's height is 0");
  if (info.height == std::numeric_limits<std::int32_t>::min()) {
    Fail(Kind::Malformed,
         "the picture's height " + std::to_string(info.height) + " has no positive counterpart");
  }
  const std::int64_t height = info.height;
  const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
  const std::uint64_t pixels = static_cast<std::uint64_t>(info.width) * rows;
  if (pixels > limits.maxPixels) {
    Fail(Kind::TooLarge, "the picture is " + std::to_string(info.width) + " x " + Number(rows) +
                             " pixels, more than the " + Number(limits.maxPixels) +
                             " pixels this program accepts");
  }
}

// The palette entries that the header announces, used or not; they occupy
// the file between the headers and the pixels.
std::uint64_t DeclaredPaletteEntries(const InfoHeader& info) {
  if (info.kind == HeaderKind::Os2Core || info.colorsUsed == 0) {
    return info.bitCount <= 8 ? std::uint64_t{1} << info.bitCount : 0;
  }
  return info.colorsUsed;
}

// Places the palette and the pixels. The pixel offset of the file header is
// believed when it points past the headers and not past the end of the file
// (at the end, the pixels are all missing, which the decoders then report);
// otherwise the pixels are taken to follow the palette the header announces.
void LocatePaletteAndPixels(std::span<const std::uint8_t> file, const InfoHeader& info,
                            std::uint32_t pixelOffset, PictureFormat& format) {
  PaletteLayout& palette = format.palette;
  palette.offset = info.end;
  palette.entrySize = info.kind == HeaderKind::Os2Core ? 3 : 4;
  const std::uint64_t declared = DeclaredPaletteEntries(info);
  const std::uint64_t addressable = info.bitCount <= 8 ? std::uint64_t{1} << info.bitCount : 0;
  std::uint64_t entries = std::min(declared, addressable);

  if (pixelOffset >= info.end && pixelOffset <= file.size()) {
    format.pixelOffset = pixelOffset;
    entries = std::min<std::uint64_t>(entries, (pixelOffset - info.end) / palette.entrySize);
  } else {
    const auto paletteBytes = CheckedMul(declared, palette.entrySize);
    const auto start = paletteBytes ? CheckedAdd(info.end, *paletteBytes) : std::nullopt;
    if (!start || *start > file.size()) {
      Fail(Kind::Truncated, "the file ends inside the palette of " + Number(declared) +
                                " colours (and the pixel offset " + Number(pixelOffset) +
                                " does not point past the headers into the file)");
    }
    format.pixelOffset = static_cast<std::size_t>(*start);
  }
  palette.entries = static_cast<std::size_t>(entries);
}

// For uncompressed pictures: every row the picture needs must be in the file.
// The padding after the last row may be missing, since nothing reads it.
void CheckRowsPresent(std::span<const std::uint8_t> file, PictureFormat& format) {
  const std::uint64_t rowBits = static_cast<std::uint64_t>(format.width) * format.bitCount;
  const std::uint64_t rowBytes = (rowBits + 7) / 8;
  const std::uint64_t stride = (rowBits + 31) / 32 * 4;
  const std::uint64_t rows = static_cast<std::uint64_t>(format.height);
  const auto body = CheckedMul(stride, rows - 1);
  const auto needed = body ? CheckedAdd(*body, rowBytes) : std::nullopt;
  if (!needed) {
    Fail(Kind::TooLarge, "the picture's rows would take more bytes than a file can hold");
  }
  const std::uint64_t available = file.size() - format.pixelOffset;
  if (*needed > available) {
    const std::uint64_t present = available < rowBytes ? 0 : (available - rowBytes) / stride + 1;
    Fail(Kind::Truncated, "the file is " + Number(*needed - available) + " bytes short: " +
                              Number(rows - present) + " of " + Number(rows) + " rows missing");
  }
  format.stride = static_cast<std::size_t>(stride);
}

}  // namespace

PictureFormat ReadPictureFormat(std::span<const std::uint8_t> file, const DecodeLimits& limits) {
  ByteReader fileHeader(file, "its 14-byte file header");
  if (file.size() < 2 || file[0] != 'B' || file[1] != 'M') {
    Fail(Kind::Malformed, "this is not a BMP file: it does not start with \"BM\"");
  }
  const std::uint8_t* fields = fileHeader.Take(kFileHeaderSize);
  const std::uint32_t pixelOffset = LoadU32(fields + 10);  // the file size at 2 is not trusted

  const InfoHeader info = ReadInfoHeader(file);
  if (info.planes != 1) {
    Fail(Kind::Malformed, "the bitmap header gives " + Number(info.planes) + " planes, not 1");
  }
  CheckCompression(info);
  CheckBitCount(info.bitCount);

  PictureFormat format;
  format.bitCount = info.bitCount;
  format.encoding = EncodingOf(info);
  CheckDimensions(info, limits);
  format.width = info.width;
  format.order = info.height < 0 ? RowOrder::TopDown : RowOrder::BottomUp;
  format.height = info.height < 0 ? -info.height : info.height;
  const bool compressed = format.encoding == Encoding::Rle8 || format.encoding == Encoding::Rle4 ||
                          format.encoding == Encoding::Rle24;
  if (compressed && format.order == RowOrder::TopDown) {
    Fail(Kind::Malformed, "the picture is RLE-compressed but stored top-down, which RLE forbids");
  }

  if (format.encoding == Encoding::Masked) {
    format.masks = CarriesMasks(info.compression) ? info.masks : DefaultMasks(info.bitCount);
    CheckBitMasks(format.masks, info.bitCount);
  }

  LocatePaletteAndPixels(file, info, pixelOffset, format);
  if (!compressed) CheckRowsPresent(file, format);
  return format;
}

}  // namespace bmp
