// PNG pictures through libpng. libpng reports errors by a long jump, which
// must not cross a C++ object with a destructor: every call that can fail
// runs inside one of the two Guarded* functions below, whose frames hold
// none, and the reasons are carried out in plain character arrays.

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "bmp/image_builder.h"
#include "bmp/input_kinds.h"
#include "bmp/picture_size.h"
#include "bmp/png_jpeg.h"

namespace bmp {
namespace {

using Kind = DecodeError::Kind;

// What the callbacks share with the guarded functions.
struct PngSession {
  ByteSource& source;
  bool ranOut = false;
  char reason[200] = {};
};

void ReadFromSource(png_structp png, png_bytep out, std::size_t count) {
  auto* session = static_cast<PngSession*>(png_get_io_ptr(png));
  while (count > 0) {
    const std::size_t got = session->source.Read(out, count);
    if (got == 0) {
      session->ranOut = true;
      png_error(png, "the PNG data ends early");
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
// when `keepAlpha` and the picture has any, alpha, 8 bits each.
bool GuardedReadHeader(png_structp png, png_infop info, bool keepAlpha) {
  if (setjmp(png_jmpbuf(png))) return false;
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

bool GuardedReadRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  return true;
}

[[noreturn]] void Fail(const PngSession& session) {
  session.source.RethrowFailure();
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
  PngSession session{source};
  PngHandles handles(session);
  png_structp png = handles.png();
  png_infop info = handles.info();
  if (!GuardedReadHeader(png, info, alpha == Alpha::Keep)) Fail(session);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  CheckPictureSize(width, height, limits);
  Image image =
      ImageBuilder::Blank(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
  const auto rows = static_cast<std::int32_t>(height);
  const bool hasAlpha = png_get_channels(png, info) == 4;
  std::vector<png_bytep> rowPointers(height);
  std::vector<std::uint8_t> bgra;
  if (hasAlpha) {
    // Deinterlacing needs every row in place, so the four-byte pixels are
    // gathered whole and split afterwards.
    bgra.resize(std::size_t{width} * 4 * height);
    for (std::size_t y = 0; y < height; ++y)
      rowPointers[y] = bgra.data() + std::size_t{width} * 4 * y;
  } else {
    for (std::int32_t y = 0; y < rows; ++y) {
      rowPointers[static_cast<std::size_t>(y)] = ImageBuilder::Row(image, y);
    }
  }
  if (!GuardedReadRows(png, rowPointers.data())) Fail(session);
  if (!hasAlpha) return image;

  ImageBuilder::AddAlpha(image);
  for (std::int32_t y = 0; y < rows; ++y) {
    const std::uint8_t* in = rowPointers[static_cast<std::size_t>(y)];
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
