// PNG pictures through libpng. libpng reports errors by a long jump, which
// must not cross a C++ object with a destructor: every call that can fail
// runs inside one of the two Guarded* functions below, whose frames hold
// none, and the reasons are carried out in plain character arrays.
//
// The work any file can cause is bounded: a chunk claiming more than
// kChunkBytes is refused from its length, at most kCachedChunks text and
// unknown chunks are kept, chunks the picture does not use are passed over
// unallocated, the picture is read row by row into storage that grows with
// the rows that arrive, no more input is read than a picture of its size
// can need (MaxInputBytes), and nothing is read or inflated after its last
// row.

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "bmp/growing_rows.h"
#include "bmp/image_builder.h"
#include "bmp/input_kinds.h"
#include "bmp/picture_size.h"
#include "bmp/png_jpeg.h"

namespace bmp {
namespace {

using Kind = DecodeError::Kind;

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The largest chunk libpng may allocate (text, profiles, unknown chunks;
// image data is read through a buffer of its own), and how many text and
// unknown chunks it keeps: far beyond what pictures carry, far below what
// would take the memory or time a picture's rows do.
constexpr png_alloc_size_t kChunkBytes = png_alloc_size_t{8} << 20;
constexpr png_uint_32 kCachedChunks = 256;

// Chunks whose content the picture does not use (text, profiles, palettes
// of suggestions, calibrations). libpng would allocate the size each claims
// before reading it; passed over, they are read through a small buffer and
// count against the input's bound like any other byte.
constexpr png_byte kUnusedChunks[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0pCAL\0sCAL";
constexpr int kUnusedChunkCount = sizeof kUnusedChunks / 5;

// Follows the chunks in the bytes libpng reads, so that one claiming more
// than kChunkBytes (other than image data, which libpng reads a buffer at a
// time) is refused from its length alone, before libpng allocates for it.
class ChunkWatch {
 public:
  // Looks at the next `count` bytes of the file; false at a chunk too long.
  bool Pass(const std::uint8_t* bytes, std::size_t count) {
    while (count > 0) {
      if (skip_ > 0) {
        const auto passed = static_cast<std::size_t>(std::min<std::uint64_t>(skip_, count));
        skip_ -= passed;
        bytes += passed;
        count -= passed;
        continue;
      }
      header_[filled_++] = *bytes++;
      --count;
      if (filled_ < sizeof header_) continue;
      filled_ = 0;
      length_ = png_get_uint_32(header_);
      if (length_ > kChunkBytes && std::memcmp(header_ + 4, "IDAT", 4) != 0) return false;
      skip_ = std::uint64_t{length_} + 4;  // and its check sum
    }
    return true;
  }

  std::string TooLong() const {
    return "the PNG file has a " + std::string(header_ + 4, header_ + 8) + " chunk of " +
           std::to_string(length_) + " bytes, more than the " + std::to_string(kChunkBytes) +
           " a chunk may hold";
  }

 private:
  std::uint64_t skip_ = sizeof kPngSignature;
  png_byte header_[8] = {};  // length and type
  std::size_t filled_ = 0;
  png_uint_32 length_ = 0;
};

// What the callbacks share with the guarded functions.
struct PngSession {
  ByteSource& source;
  std::uint64_t budget;  // bytes the file may still give
  ChunkWatch chunks;
  bool chunkTooLong = false;
  png_uint_32 height = 0;
  int passes = 1;
  bool rowsDone = false;  // every row is in: reading stops there
  bool ranOut = false;
  bool overBudget = false;
  char reason[200] = {};
};

// Whether libpng has handed out every row of the picture: its row counter
// reaches the height after the last row of a plain picture, its pass
// counter goes past the last pass of an interlaced one.
bool AllRowsRead(png_structp png, const PngSession& session) {
  return session.passes > 1
             ? png_get_current_pass_number(png) >= 7
             : session.height > 0 && png_get_current_row_number(png) >= session.height;
}

void ReadFromSource(png_structp png, png_bytep out, std::size_t count) {
  auto* session = static_cast<PngSession*>(png_get_io_ptr(png));
  // After the last row libpng would inflate whatever image data follows,
  // however long, to check that it ends: the rows are all there, so reading
  // ends instead.
  if (AllRowsRead(png, *session)) {
    session->rowsDone = true;
    png_error(png, "all rows read");
  }
  if (count > session->budget) {
    session->overBudget = true;
    png_error(png, "the file goes on past what its picture can need");
  }
  session->budget -= count;
  while (count > 0) {
    const std::size_t got = session->source.Read(out, count);
    if (got == 0) {
      session->ranOut = true;
      png_error(png, "the PNG data ends early");
    }
    if (!session->chunks.Pass(out, got)) {
      session->chunkTooLong = true;
      png_error(png, "a chunk is too long");
    }
    out += got;
    count -= got;
  }
}

void OnError(png_structp png, png_const_charp message) {
  auto* session = static_cast<PngSession*>(png_get_error_ptr(png));
  std::strncpy(session->reason, message, sizeof session->reason - 1);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Owns libpng's two structures.
class PngHandles {
 public:
  explicit PngHandles(PngSession& session)
      : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, &session, OnError, OnWarning)),
        info_(png_ != nullptr ? png_create_info_struct(png_) : nullptr) {
    if (info_ == nullptr) throw std::bad_alloc();
    png_set_read_fn(png_, &session, ReadFromSource);
    png_set_chunk_malloc_max(png_, kChunkBytes);
    png_set_chunk_cache_max(png_, kCachedChunks);
    png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, kUnusedChunks, kUnusedChunkCount);
  }
  ~PngHandles() { png_destroy_read_struct(&png_, &info_, nullptr); }
  PngHandles(const PngHandles&) = delete;
  PngHandles& operator=(const PngHandles&) = delete;

  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  png_structp png_;
  png_infop info_;
};

// Reads the header and sets the transforms that give blue, green, red and,
// when `keepAlpha` and the picture has any, alpha, 8 bits each. Width and
// height are each limited to `maxSide` before anything is allocated for them.
bool GuardedReadHeader(png_structp png, png_infop info, bool keepAlpha, png_uint_32 maxSide) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_user_limits(png, maxSide, maxSide);
  png_read_info(png, info);
  png_set_expand(png);
  // A 16-bit channel keeps its high byte: its top bits are then the top
  // bits of the 16-bit value, which is what packing keeps (rounding could
  // carry into them), and Pillow reads such files the same way.
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  if (!keepAlpha) png_set_strip_alpha(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return true;
}

// Every row of every pass, into rows that grow as they are reached; true
// when all are in. Growing may throw, from this frame, outside libpng's.
bool GuardedReadRows(png_structp png, const PngSession& session, GrowingRows& rows) {
  if (setjmp(png_jmpbuf(png))) return session.rowsDone;
  for (int pass = 0; pass < session.passes; ++pass) {
    for (png_uint_32 y = 0; y < session.height; ++y) png_read_row(png, rows.Row(y), nullptr);
  }
  return true;
}

[[noreturn]] void Fail(const PngSession& session) {
  session.source.RethrowFailure();
  if (session.chunkTooLong) throw DecodeError(Kind::TooLarge, session.chunks.TooLong());
  if (session.overBudget) {
    throw DecodeError(Kind::TooLarge,
                      "the PNG data goes on past what a picture of its size can need");
  }
  if (session.ranOut) throw DecodeError(Kind::Truncated, "the file ends inside its PNG data");
  throw DecodeError(Kind::Malformed, std::string("the PNG data is broken: ") + session.reason);
}

}  // namespace

Image DecodePng(std::span<const std::uint8_t> file, const DecodeLimits& limits, Alpha alpha) {
  if (!IsOfKind(file, "PNG")) {
    throw DecodeError(Kind::Malformed, "this is not a PNG file: its signature is missing");
  }
  SpanSource source(file);
  return DecodePng(source, limits, alpha);
}

Image DecodePng(ByteSource& source, const DecodeLimits& limits, Alpha alpha) {
  PngSession session{source, MaxInputBytes(DecodeLimits{0}), ChunkWatch{}};
  PngHandles handles(session);
  png_structp png = handles.png();
  png_infop info = handles.info();
  const auto maxSide =
      static_cast<png_uint_32>(std::min<std::uint64_t>(limits.maxPixels, PNG_UINT_31_MAX));
  if (!GuardedReadHeader(png, info, alpha == Alpha::Keep, maxSide)) Fail(session);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  CheckPictureSize(width, height, limits);
  // Each row also carries a filter byte.
  const std::uint64_t pixels = std::uint64_t{width} * height;
  session.budget = MaxInputBytes(DecodeLimits{pixels + height});
  session.height = height;
  session.passes = png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7 ? 7 : 1;
  Image image =
      ImageBuilder::Unfilled(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
  const bool hasAlpha = png_get_channels(png, info) == 4;
  // Deinterlacing needs every row in place, so four-byte pixels are
  // gathered whole and split afterwards.
  std::vector<std::uint8_t> bgra;
  GrowingRows rows(hasAlpha ? bgra : ImageBuilder::Storage(image),
                   std::size_t{width} * (hasAlpha ? 4 : 3), height);
  if (!GuardedReadRows(png, session, rows)) Fail(session);
  if (!hasAlpha) return image;

  core::ResizeLargeBuffer(ImageBuilder::Storage(image), std::size_t{width} * 3 * height);
  ImageBuilder::AddAlpha(image);
  for (std::int32_t y = 0; y < image.Height(); ++y) {
    const std::uint8_t* in = rows.Row(static_cast<std::size_t>(y));
    std::uint8_t* colours = ImageBuilder::Row(image, y);
    std::uint8_t* opacity = ImageBuilder::AlphaRow(image, y);
    for (png_uint_32 x = 0; x < width; ++x, in += 4, colours += 3) {
      std::memcpy(colours, in, 3);
      opacity[x] = in[3];
    }
  }
  return image;
}

}  // namespace bmp
