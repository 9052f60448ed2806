// JPEG pictures through libjpeg-turbo. Like libpng it reports errors by a
// long jump, so every call that can fail runs inside a Guarded* function
// whose frame holds no C++ object with a destructor.
//
// The work any file can cause is bounded. A file of one scan is decoded a
// row at a time into storage that grows with the rows that arrive, the
// reading ending at the first row the data does not reach. A file of
// several scans (progressive ones) has libjpeg hold the coefficients of the
// whole picture, two bytes a pixel and channel, and refine them with each
// scan before the first row comes out: such a file is first read whole (its
// data all comes before its first row anyway), and refused before that
// memory is taken when it ends early, goes on past what a picture of its
// size can need, or has more than kMaxScans scans.

// jpeglib.h needs the standard C declarations of FILE and size_t first.
#include <cstddef>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <csetjmp>
#include <string>
#include <vector>

#include "bmp/growing_rows.h"
#include "bmp/image_builder.h"
#include "bmp/input_kinds.h"
#include "bmp/jpeg_scans.h"
#include "bmp/picture_size.h"
#include "bmp/png_jpeg.h"

namespace bmp {
namespace {

using Kind = DecodeError::Kind;

// Each scan of a progressive file passes over every block of the picture,
// so a small file of thousands of empty scans costs thousands of passes
// over a large picture. Encoders write about ten; a hundred covers one that
// refines each channel and band of coefficients on its own.
constexpr std::uint64_t kMaxScans = 100;

// libjpeg's error manager, extended by where to jump and what went wrong.
struct JpegErrors {
  jpeg_error_mgr manager{};
  std::jmp_buf jump{};
  char reason[JMSG_LENGTH_MAX] = {};
  bool ranOut = false;
};

void OnError(j_common_ptr jpeg) {
  auto* errors = reinterpret_cast<JpegErrors*>(jpeg->err);
  errors->manager.format_message(jpeg, errors->reason);
  std::longjmp(errors->jump, 1);
}

// Warnings are not shown; the one that says the data stopped early (the
// library then pads the picture with grey) makes the file truncated.
void OnMessage(j_common_ptr jpeg, int level) {
  auto* errors = reinterpret_cast<JpegErrors*>(jpeg->err);
  if (level < 0 && errors->manager.msg_code == JWRN_JPEG_EOF) errors->ranOut = true;
}

// libjpeg's source manager over a ByteSource, refilled a buffer at a time.
// At the end of the data it ends the picture with an end-of-image mark and
// warns that the data stopped early, as the library's own sources do.
struct JpegSource {
  jpeg_source_mgr manager{};
  ByteSource* bytes = nullptr;
  std::vector<JOCTET> buffer = std::vector<JOCTET>(std::size_t{64} << 10);
};

constexpr JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

boolean Refill(j_decompress_ptr jpeg) {
  auto* source = reinterpret_cast<JpegSource*>(jpeg->src);
  const std::size_t got = source->bytes->Read(source->buffer.data(), source->buffer.size());
  if (got == 0) {
    WARNMS(jpeg, JWRN_JPEG_EOF);
    source->manager.next_input_byte = kEndOfImage;
    source->manager.bytes_in_buffer = sizeof kEndOfImage;
    return TRUE;
  }
  source->manager.next_input_byte = source->buffer.data();
  source->manager.bytes_in_buffer = got;
  return TRUE;
}

void Skip(j_decompress_ptr jpeg, long count) {
  if (count <= 0) return;
  jpeg_source_mgr& manager = *jpeg->src;
  auto left = static_cast<std::size_t>(count);
  while (left > manager.bytes_in_buffer) {
    left -= manager.bytes_in_buffer;
    Refill(jpeg);
  }
  manager.next_input_byte += left;
  manager.bytes_in_buffer -= left;
}

void Untouched(j_decompress_ptr) {}

// Owns the decompressor.
class JpegHandle {
 public:
  explicit JpegHandle(JpegErrors& errors) {
    decompressor_.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnError;
    errors.manager.emit_message = OnMessage;
    jpeg_create_decompress(&decompressor_);
  }
  ~JpegHandle() { jpeg_destroy_decompress(&decompressor_); }
  JpegHandle(const JpegHandle&) = delete;
  JpegHandle& operator=(const JpegHandle&) = delete;

  jpeg_decompress_struct* get() { return &decompressor_; }

 private:
  jpeg_decompress_struct decompressor_{};
};

// Also tells whether the file has more than one scan.
bool GuardedReadHeader(jpeg_decompress_struct* jpeg, JpegErrors& errors, bool& scans) {
  if (setjmp(errors.jump)) return false;
  jpeg_read_header(jpeg, TRUE);
  scans = jpeg_has_multiple_scans(jpeg) != 0;
  const bool fourChannels =
      jpeg->jpeg_color_space == JCS_CMYK || jpeg->jpeg_color_space == JCS_YCCK;
  jpeg->out_color_space = fourChannels ? JCS_CMYK : JCS_EXT_BGR;
  jpeg_calc_output_dimensions(jpeg);
  return true;
}

bool GuardedStart(jpeg_decompress_struct* jpeg, JpegErrors& errors) {
  if (setjmp(errors.jump)) return false;
  jpeg_start_decompress(jpeg);
  return true;
}

bool GuardedReadRow(jpeg_decompress_struct* jpeg, JpegErrors& errors, JSAMPROW row) {
  if (setjmp(errors.jump)) return false;
  jpeg_read_scanlines(jpeg, &row, 1);
  return true;
}

[[noreturn]] void Fail(const JpegErrors& errors, const ByteSource& source) {
  source.RethrowFailure();
  if (errors.ranOut) throw DecodeError(Kind::Truncated, "the file ends inside its JPEG data");
  throw DecodeError(Kind::Malformed, std::string("the JPEG data is broken: ") + errors.reason);
}

// Cyan, magenta, yellow and black to blue, green, red. Adobe's files store
// every ink inverted (255 is no ink), others store the amount of ink.
void CmykToBgr(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width, bool inverted) {
  for (std::uint32_t x = 0; x < width; ++x, in += 4, out += 3) {
    const auto paper = [&](int ink) {
      return static_cast<unsigned>(inverted ? in[ink] : 255 - in[ink]);
    };
    const unsigned black = paper(3);
    out[0] = static_cast<std::uint8_t>((paper(2) * black + 127) / 255);
    out[1] = static_cast<std::uint8_t>((paper(1) * black + 127) / 255);
    out[2] = static_cast<std::uint8_t>((paper(0) * black + 127) / 255);
  }
}

// Reads the rest of a file of several scans into `held`, from what libjpeg
// has buffered of it on, up to its end-of-image mark; its scans are counted
// on the way. libjpeg is then given the held bytes.
void HoldWholeFile(JpegSource& reader, std::uint64_t cap, std::vector<JOCTET>& held) {
  JpegScans scans;
  jpeg_source_mgr& manager = reader.manager;
  std::span<const JOCTET> next(manager.next_input_byte, manager.bytes_in_buffer);
  while (true) {
    const std::size_t taken = scans.Take(next);
    held.insert(held.end(), next.begin(), next.begin() + static_cast<std::ptrdiff_t>(taken));
    if (scans.Count() > kMaxScans) {
      throw DecodeError(Kind::TooLarge, "the JPEG data has more than " + std::to_string(kMaxScans) +
                                            " scans, more than any encoder writes");
    }
    if (held.size() > cap) {
      throw DecodeError(Kind::TooLarge,
                        "the JPEG data goes on past what a picture of its size can need");
    }
    if (scans.Ended()) break;
    const std::size_t got = reader.bytes->Read(reader.buffer.data(), reader.buffer.size());
    if (got == 0) {
      reader.bytes->RethrowFailure();
      throw DecodeError(Kind::Truncated, "the file ends inside its JPEG data");
    }
    next = std::span<const JOCTET>(reader.buffer.data(), got);
  }
  manager.next_input_byte = held.data();
  manager.bytes_in_buffer = held.size();
}

}  // namespace

Image DecodeJpeg(std::span<const std::uint8_t> file, const DecodeLimits& limits) {
  if (!IsOfKind(file, "JPEG")) {
    throw DecodeError(Kind::Malformed,
                      "this is not a JPEG file: its start-of-image mark is missing");
  }
  SpanSource source(file);
  return DecodeJpeg(source, limits);
}

Image DecodeJpeg(ByteSource& source, const DecodeLimits& limits) {
  JpegErrors errors;
  JpegHandle handle(errors);
  jpeg_decompress_struct* jpeg = handle.get();
  JpegSource reader;
  reader.bytes = &source;
  reader.manager.init_source = Untouched;
  reader.manager.fill_input_buffer = Refill;
  reader.manager.skip_input_data = Skip;
  reader.manager.resync_to_restart = jpeg_resync_to_restart;
  reader.manager.term_source = Untouched;
  jpeg->src = &reader.manager;
  bool severalScans = false;
  if (!GuardedReadHeader(jpeg, errors, severalScans)) Fail(errors, source);

  const std::uint32_t width = jpeg->output_width;
  const std::uint32_t height = jpeg->output_height;
  CheckPictureSize(width, height, limits);
  std::vector<JOCTET> held;
  SpanSource nothingMore({});
  if (severalScans) {
    HoldWholeFile(reader, MaxInputBytes(DecodeLimits{std::uint64_t{width} * height}), held);
    reader.bytes = &nothingMore;
  }
  if (!GuardedStart(jpeg, errors)) Fail(errors, source);

  Image image =
      ImageBuilder::Unfilled(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
  GrowingRows rows(ImageBuilder::Storage(image), std::size_t{width} * 3, height);
  if (severalScans && height > 0) {
    // libjpeg has taken in every scan: the held bytes are done with, and
    // every row is there, so the picture is made whole at once.
    reader.manager.bytes_in_buffer = 0;
    std::vector<JOCTET>().swap(held);
    rows.Row(height - 1);
  }
  const bool cmyk = jpeg->out_color_space == JCS_CMYK;
  std::vector<std::uint8_t> inks(cmyk ? std::size_t{width} * 4 : 0);
  // libjpeg pads a picture whose data stops early with grey rows; the first
  // of them ends the reading.
  for (std::uint32_t y = 0; y < height && !errors.ranOut; ++y) {
    std::uint8_t* row = rows.Row(y);
    if (!GuardedReadRow(jpeg, errors, cmyk ? inks.data() : row)) Fail(errors, source);
    if (cmyk) CmykToBgr(inks.data(), row, width, jpeg->saw_Adobe_marker != 0);
  }
  if (errors.ranOut) Fail(errors, source);
  return image;
}

}  // namespace bmp
