#include "bmp/bmp_header.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <string>

#include "bmp/bitfields.h"
#include "bmp/bmp_fields.h"
#include "bmp/byte_reader.h"
#include "bmp/picture_size.h"
#include "bmp/size_math.h"

namespace bmp {
namespace {

using Kind = DecodeError::Kind;

constexpr std::size_t kFileHeaderSize = FileHeaderFields::kEnd;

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
  switch (compression) {
    case Compression::Bitfields:
    case Compression::AlphaBitfields: return true;
    case Compression::None:
    case Compression::Rle8:
    case Compression::Rle4:
    case Compression::Rle24:
    case Compression::Huffman1D:
    case Compression::Jpeg:
    case Compression::Png:
    case Compression::Cmyk:
    case Compression::Unknown: return false;
  }
  return false;
}

// Headers of 56 bytes and more hold an alpha mask after the colour masks.
bool HoldsAlphaMask(HeaderKind kind) {
  switch (kind) {
    case HeaderKind::InfoV3:
    case HeaderKind::InfoV4:
    case HeaderKind::InfoV5: return true;
    case HeaderKind::Os2Core:
    case HeaderKind::Os2V2:
    case HeaderKind::Info:
    case HeaderKind::InfoV2: return false;
  }
  return false;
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
// that follow a 40-byte header. `file` holds the first bytes of a file of
// `fileSize` bytes, all of them up to kHeadBytes.
InfoHeader ReadInfoHeader(std::span<const std::uint8_t> file, std::uint64_t fileSize) {
  InfoHeader info;
  ByteReader sizeField(file.subspan(kFileHeaderSize + InfoHeaderFields::kSize),
                       "the size field of the bitmap header");
  info.size = sizeField.U32();
  info.kind = KindOfHeader(info.size);
  if (fileSize - kFileHeaderSize < info.size) {
    Fail(Kind::Truncated, "the file ends inside its " + Number(info.size) + "-byte bitmap header");
  }
  const std::uint8_t* header = file.data() + kFileHeaderSize;
  // OS/2 2.x headers may stop after any field; what they leave out is zero.
  const auto field32 = [&](std::size_t offset) -> std::uint32_t {
    return offset + 4 <= info.size ? LoadU32(header + offset) : 0;
  };

  if (info.kind == HeaderKind::Os2Core) {
    using F = CoreHeaderFields;
    info.width = LoadU16(header + F::kWidth);
    info.height = LoadU16(header + F::kHeight);
    info.planes = LoadU16(header + F::kPlanes);
    info.bitCount = LoadU16(header + F::kBitCount);
  } else {
    using F = InfoHeaderFields;
    info.width = static_cast<std::int32_t>(LoadU32(header + F::kWidth));
    info.height = static_cast<std::int32_t>(LoadU32(header + F::kHeight));
    info.planes = LoadU16(header + F::kPlanes);
    info.bitCount = LoadU16(header + F::kBitCount);
    info.compressionCode = field32(F::kCompression);
    info.colorsUsed = field32(F::kColorsUsed);
  }
  info.compression = ClassifyCompression(info.kind, info.compressionCode);
  info.end = kFileHeaderSize + info.size;

  const bool hasMasks = CarriesMasks(info.compression);
  if (hasMasks && info.kind == HeaderKind::Info) {
    const bool withAlpha = info.compression == Compression::AlphaBitfields;
    using F = MaskFields;
    const std::size_t maskBytes = withAlpha ? F::kEndWithAlpha : F::kEnd;
    ByteReader masks(file.subspan(info.end), "the bit masks after the bitmap header");
    const std::uint8_t* fields = masks.Take(maskBytes);
    info.masks = {LoadU32(fields + F::kRed), LoadU32(fields + F::kGreen),
                  LoadU32(fields + F::kBlue), withAlpha ? LoadU32(fields + F::kAlpha) : 0};
    info.end += maskBytes;
  } else if (hasMasks) {
    using F = InfoHeaderFields;
    info.masks = {field32(F::kRedMask), field32(F::kGreenMask), field32(F::kBlueMask),
                  HoldsAlphaMask(info.kind) ? field32(F::kAlphaMask) : 0};
  }
  return info;
}

// A PNG or JPEG inside the file gives its own depth; the header's bit count
// means nothing then.
bool EmbedsAPicture(Compression compression) {
  return compression == Compression::Png || compression == Compression::Jpeg;
}

// Refuses what no pixel decoder reads; the rest is checked by EncodingOf.
void CheckCompression(const InfoHeader& info) {
  switch (info.compression) {
    case Compression::Cmyk: Fail(Kind::Unsupported, "CMYK bitmaps are not supported");
    case Compression::Unknown:
      Fail(Kind::Malformed, "compression type " + Number(info.compressionCode) + " is unknown");
    case Compression::None:
    case Compression::Rle8:
    case Compression::Rle4:
    case Compression::Rle24:
    case Compression::Bitfields:
    case Compression::AlphaBitfields:
    case Compression::Huffman1D:
    case Compression::Jpeg:
    case Compression::Png: return;
  }
  Fail(Kind::Unsupported, "compression type " + Number(info.compressionCode) + " is not supported");
}

Encoding UncompressedEncoding(std::uint16_t bitCount) {
  switch (bitCount) {
    case 1:
    case 2:
    case 4:
    case 8: return Encoding::Indexed;
    case 16:
    case 32: return Encoding::Masked;
    case 24: return Encoding::Bgr24;
    case 64: return Encoding::Rgba64;
    default: Fail(Kind::Malformed, Number(bitCount) + " bits per pixel is no BMP pixel depth");
  }
}

const char* CompressionName(Compression compression) {
  switch (compression) {
    case Compression::None: return "no";
    case Compression::Rle8: return "RLE8";
    case Compression::Rle4: return "RLE4";
    case Compression::Rle24: return "RLE24";
    case Compression::Bitfields:
    case Compression::AlphaBitfields: return "bit-field";
    case Compression::Huffman1D: return "Huffman 1D";
    case Compression::Jpeg: return "JPEG";
    case Compression::Png: return "PNG";
    case Compression::Cmyk: return "CMYK";
    case Compression::Unknown: return "unknown";
  }
  return "unknown";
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
    case Compression::None: return UncompressedEncoding(bits);
    case Compression::Rle8: require(bits == 8, "8"); return Encoding::Rle8;
    case Compression::Rle4: require(bits == 4, "4"); return Encoding::Rle4;
    case Compression::Rle24: require(bits == 24, "24"); return Encoding::Rle24;
    case Compression::Bitfields:
    case Compression::AlphaBitfields:
      require(bits == 16 || bits == 32, "16 or 32");
      return Encoding::Masked;
    case Compression::Huffman1D: require(bits == 1, "1"); return Encoding::Huffman1D;
    case Compression::Jpeg: return Encoding::Jpeg;
    case Compression::Png: return Encoding::Png;
    case Compression::Cmyk:
    case Compression::Unknown: break;
  }
  Fail(Kind::Unsupported,
       std::string(CompressionName(info.compression)) + " compression is not supported");
}

// An alpha mask is used when it is one run of bits beside the colours;
// anything else is taken for a field the writer did not mean as alpha.
std::uint32_t UsableAlphaMask(const BitMasks& masks, std::uint16_t bitCount) {
  const std::uint32_t alpha = masks.alpha;
  const std::uint32_t pixelBits = bitCount >= 32 ? 0xFFFFFFFFu : (std::uint32_t{1} << bitCount) - 1;
  if (alpha == 0 || (alpha & ~pixelBits) != 0) return 0;
  if ((alpha & (masks.red | masks.green | masks.blue)) != 0) return 0;
  const std::uint32_t run = alpha >> std::countr_zero(alpha);
  return (run & (run + 1)) == 0 ? alpha : 0;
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
  CheckPictureSize(static_cast<std::uint64_t>(info.width),
                   static_cast<std::uint64_t>(height < 0 ? -height : height), limits);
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
void LocatePaletteAndPixels(std::uint64_t fileSize, const InfoHeader& info,
                            std::uint32_t pixelOffset, PictureFormat& format) {
  PaletteLayout& palette = format.palette;
  palette.offset = info.end;
  palette.entrySize = info.kind == HeaderKind::Os2Core ? 3 : 4;
  const std::uint64_t declared = DeclaredPaletteEntries(info);
  const std::uint64_t addressable = info.bitCount <= 8 ? std::uint64_t{1} << info.bitCount : 0;
  std::uint64_t entries = std::min(declared, addressable);

  const auto paletteBytes = CheckedMul(declared, palette.entrySize);
  const auto start = paletteBytes ? CheckedAdd(info.end, *paletteBytes) : std::nullopt;
  format.pixelsAfterPalette = start.value_or(std::numeric_limits<std::uint64_t>::max());
  if (pixelOffset >= info.end && pixelOffset <= fileSize) {
    format.pixelOffset = pixelOffset;
    entries = std::min<std::uint64_t>(entries, (pixelOffset - info.end) / palette.entrySize);
  } else {
    if (!start || *start > fileSize) {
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
void CheckRowsPresent(std::uint64_t fileSize, PictureFormat& format) {
  const std::uint64_t rowBits = static_cast<std::uint64_t>(format.width) * format.bitCount;
  const std::uint64_t rowBytes = (rowBits + 7) / 8;
  const std::uint64_t stride = (rowBits + 31) / 32 * 4;
  const std::uint64_t rows = static_cast<std::uint64_t>(format.height);
  const auto body = CheckedMul(stride, rows - 1);
  const auto needed = body ? CheckedAdd(*body, rowBytes) : std::nullopt;
  if (!needed) {
    Fail(Kind::TooLarge, "the picture's rows would take more bytes than a file can hold");
  }
  const std::uint64_t available = fileSize - format.pixelOffset;
  if (*needed > available) {
    const std::uint64_t present = available < rowBytes ? 0 : (available - rowBytes) / stride + 1;
    Fail(Kind::Truncated, "the file is " + Number(*needed - available) + " bytes short: " +
                              Number(rows - present) + " of " + Number(rows) + " rows missing");
  }
  format.stride = static_cast<std::size_t>(stride);
}

}  // namespace

bool IsCompressed(Encoding encoding) {
  switch (encoding) {
    case Encoding::Indexed:
    case Encoding::Bgr24:
    case Encoding::Masked:
    case Encoding::Rgba64: return false;
    case Encoding::Rle8:
    case Encoding::Rle4:
    case Encoding::Rle24:
    case Encoding::Huffman1D:
    case Encoding::Png:
    case Encoding::Jpeg: return true;
  }
  return true;
}

bool CarriesAlpha(const PictureFormat& format) {
  switch (format.encoding) {
    case Encoding::Masked: return format.masks.alpha != 0;
    case Encoding::Rgba64: return true;
    case Encoding::Indexed:
    case Encoding::Bgr24:
    case Encoding::Rle8:
    case Encoding::Rle4:
    case Encoding::Rle24:
    case Encoding::Huffman1D:
    case Encoding::Png:
    case Encoding::Jpeg: return false;
  }
  return false;
}

PictureFormat ReadPictureFormat(std::span<const std::uint8_t> file, const DecodeLimits& limits) {
  return ReadPictureFormat(file, file.size(), limits);
}

std::uint64_t UsablePixelBytes(const PictureFormat& format, std::uint64_t fileSize) {
  const std::uint64_t rows = static_cast<std::uint64_t>(format.height);
  if (!IsCompressed(format.encoding)) {
    const std::uint64_t rowBytes =
        (static_cast<std::uint64_t>(format.width) * format.bitCount + 7) / 8;
    return format.stride * (rows - 1) + rowBytes;
  }
  const std::uint64_t cap =
      MaxInputBytes(DecodeLimits{static_cast<std::uint64_t>(format.width) * rows});
  return std::min(fileSize - format.pixelOffset, cap);
}

PictureFormat ReadPictureFormat(std::span<const std::uint8_t> head, std::uint64_t fileSize,
                                const DecodeLimits& limits) {
  const std::span<const std::uint8_t> file = head;
  ByteReader fileHeader(file, "its 14-byte file header");
  if (file.size() < 2 || file[0] != 'B' || file[1] != 'M') {
    Fail(Kind::Malformed, "this is not a BMP file: it does not start with \"BM\"");
  }
  const std::uint8_t* fields = fileHeader.Take(kFileHeaderSize);
  const std::uint32_t pixelOffset = LoadU32(fields + FileHeaderFields::kPixelOffset);

  const InfoHeader info = ReadInfoHeader(file, fileSize);
  if (info.planes != 1) {
    Fail(Kind::Malformed, "the bitmap header gives " + Number(info.planes) + " planes, not 1");
  }
  CheckCompression(info);
  if (!EmbedsAPicture(info.compression)) UncompressedEncoding(info.bitCount);

  PictureFormat format;
  format.bitCount = info.bitCount;
  format.encoding = EncodingOf(info);
  CheckDimensions(info, limits);
  format.width = info.width;
  format.order = info.height < 0 ? RowOrder::TopDown : RowOrder::BottomUp;
  format.height = info.height < 0 ? -info.height : info.height;
  const bool compressed = IsCompressed(format.encoding);
  const bool rowCoded = compressed && !EmbedsAPicture(info.compression);
  if (rowCoded && format.order == RowOrder::TopDown) {
    Fail(Kind::Malformed, info.compression == Compression::Huffman1D
                              ? "the picture is Huffman-coded but stored top-down, which the "
                                "coding forbids"
                              : "the picture is RLE-compressed but stored top-down, which RLE "
                                "forbids");
  }

  if (format.encoding == Encoding::Masked) {
    format.masks = CarriesMasks(info.compression) ? info.masks : DefaultMasks(info.bitCount);
    CheckBitMasks(format.masks, info.bitCount);
    format.masks.alpha = UsableAlphaMask(format.masks, info.bitCount);
  }

  LocatePaletteAndPixels(fileSize, info, pixelOffset, format);
  if (!compressed) CheckRowsPresent(fileSize, format);
  return format;
}

}  // namespace bmp
