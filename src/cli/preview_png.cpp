#include "cli/preview_png.h"

#include <png.h>

#include <array>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/pixel_bytes.h"
#include "core/shown_colour.h"

namespace cli {

// libpng reports errors by a long jump back to the call that set the jump
// point. Every call into libpng below is made from a function whose own
// frame holds no object with a destructor, so nothing is skipped; errors of
// the output are caught in the write callback, kept, and raised again once
// libpng has returned.
struct PreviewPng::Writer {
  png_structp png = nullptr;
  png_infop info = nullptr;
  Output* output = nullptr;
  std::exception_ptr outputFailure;
  std::array<char, 256> message{};
  core::PixelEncoding encoding;
  std::vector<core::Bgr24> palette;  // by index, for an indexed format
  std::size_t channels = 3;          // red, green, blue, and alpha where the format has it
  std::vector<png_byte> pixels;

  ~Writer() { png_destroy_write_struct(&png, &info); }

  [[noreturn]] void Fail() const {
    if (outputFailure) std::rethrow_exception(outputFailure);
    throw std::runtime_error(std::string("cannot make the preview: ") + message.data());
  }
};

namespace {

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  auto* writer = static_cast<PreviewPng::Writer*>(png_get_error_ptr(png));
  std::strncpy(writer->message.data(), message, writer->message.size() - 1);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep data, std::size_t length) {
  auto* writer = static_cast<PreviewPng::Writer*>(png_get_io_ptr(png));
  bool failed = false;
  try {
    writer->output->Write(std::string_view(reinterpret_cast<const char*>(data), length));
  } catch (...) {
    writer->outputFailure = std::current_exception();
    failed = true;
  }
  if (failed) png_error(png, "the output failed");
}

void OnFlush(png_structp) {}

bool StartPng(PreviewPng::Writer& writer, png_uint_32 width, png_uint_32 height, int colour) {
  if (setjmp(png_jmpbuf(writer.png))) return false;
  png_set_write_fn(writer.png, &writer, OnWrite, OnFlush);
  // libpng's default caps are for reading untrusted files; a preview is as
  // large as the picture it shows.
  png_set_user_limits(writer.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_set_IHDR(writer.png, writer.info, width, height, 8, colour, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(writer.png, writer.info);
  return true;
}

bool WriteRow(PreviewPng::Writer& writer) {
  if (setjmp(png_jmpbuf(writer.png))) return false;
  png_write_row(writer.png, writer.pixels.data());
  return true;
}

bool EndPng(PreviewPng::Writer& writer) {
  if (setjmp(png_jmpbuf(writer.png))) return false;
  png_write_end(writer.png, nullptr);
  return true;
}

}  // namespace

PreviewPng::PreviewPng(Output& output, std::int32_t width, std::int32_t height,
                       const core::PixelEncoding& encoding, std::vector<core::Bgr24> palette)
    : writer_(std::make_unique<Writer>()) {
  writer_->output = &output;
  writer_->encoding = encoding;
  // Every index a pixel can hold has a colour.
  if (core::IsIndexed(*encoding.format))
    palette.resize(std::size_t{1} << encoding.format->bitsPerPixel);
  writer_->palette = std::move(palette);
  const bool alpha = core::BitsOf(*encoding.format, core::Channel::Alpha) > 0;
  writer_->channels = alpha ? 4 : 3;
  writer_->pixels.resize(static_cast<std::size_t>(width) * writer_->channels);
  writer_->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, writer_.get(), OnError, OnWarning);
  if (writer_->png != nullptr) writer_->info = png_create_info_struct(writer_->png);
  if (writer_->info == nullptr) throw std::runtime_error("cannot make the preview: out of memory");
  if (!StartPng(*writer_, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB)) {
    writer_->Fail();
  }
}

PreviewPng::~PreviewPng() = default;

void PreviewPng::Row(const std::uint8_t* packed) {
  const core::PixelFormat& format = *writer_->encoding.format;
  const std::size_t bytes = core::BytesPerPixel(format);
  png_byte* out = writer_->pixels.data();
  const png_byte* end = out + writer_->pixels.size();
  for (; out != end; out += writer_->channels, packed += bytes) {
    const std::uint32_t value = core::LoadPixel(packed, bytes, writer_->encoding.byteOrder);
    core::ShownPixel shown = core::Shown(format, value);
    if (!writer_->palette.empty()) shown.colour = writer_->palette[value];
    out[0] = shown.colour.red;
    out[1] = shown.colour.green;
    out[2] = shown.colour.blue;
    if (writer_->channels == 4) out[3] = shown.alpha;
  }
  if (!WriteRow(*writer_)) writer_->Fail();
}

void PreviewPng::Finish() {
  if (!EndPng(*writer_)) writer_->Fail();
}

}  // namespace cli
