// libFuzzer entry for the picture decoders: an input of a kind in
// bmp::InputKinds() goes to that kind's decoder, as bmp2hex sends it,
// anything else to the BMP decoder, and through it to the PNG, JPEG, 64-bit
// and Huffman paths of BMP files. Any input must either decode into frames
// whose every row (and opacity row) can be read in full, or be refused with a
// DecodeError. A BMP input is also decoded whole in memory (Decode) and read
// as bmp2hex reads a file, row by row (ReadBmpRows); both must refuse it
// exactly when the stream's reading does and otherwise give the same rows,
// and for a palette picture the same packed bytes from its indices.
// Anything else (a crash, a sanitizer report, another exception, an
// allocation past libFuzzer's limit, rows that differ) is a finding.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "bmp/input_kinds.h"
#include "bmp/picture_input.h"
#include "bmp/picture_rows.h"
#include "core/indexed_packer.h"
#include "core/pack_pixel.h"

namespace {

// A lower cap than the program's keeps the search fast: huge RLE pictures
// that a tiny file may legitimately describe would otherwise spend most of
// the time clearing memory. The checks are the same at either cap.
constexpr bmp::DecodeLimits kFuzzLimits{std::uint64_t{1} << 16};

std::optional<bmp::Image> DecodeWhole(std::span<const std::uint8_t> bytes, bmp::Alpha alpha) {
  try {
    return bmp::Decode(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), kFuzzLimits, alpha);
  } catch (const bmp::DecodeError&) {
    return std::nullopt;
  }
}

// Read every byte a listing reads, so a row outside the storage shows.
void ReadEveryRow(const bmp::Image& image) {
  unsigned sum = 0;
  for (std::int32_t y = 0; y < image.Height(); ++y) {
    const std::uint8_t* row = image.ScanLine(y);
    for (std::int32_t x = 0; x < image.Width() * 3; ++x) sum += row[x];
    if (image.HasAlpha()) {
      for (std::int32_t x = 0; x < image.Width(); ++x) sum += image.AlphaLine(y)[x];
    }
  }
  volatile unsigned observed = sum;
  static_cast<void>(observed);
}

// The input as a file of its own in memory, read row by row; nothing when
// it was refused.
std::optional<bmp::PictureRows> ReadRows(std::span<const std::uint8_t> bytes, bmp::Alpha alpha) {
  const int fd = ::memfd_create("fuzz input", MFD_CLOEXEC);
  if (fd < 0) std::abort();
  if (!bytes.empty() &&
      ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    std::abort();
  }
  try {
    return bmp::ReadBmpRows(bmp::PictureInput::Adopt(fd, "fuzz input"), kFuzzLimits, alpha);
  } catch (const bmp::DecodeError&) {
    return std::nullopt;
  }
}

// Every row of `rows` against `image`: the colours, the opacity, and for a
// palette picture its indices packed by table against the decoded colours
// packed one by one.
void CompareRows(bmp::PictureRows& rows, const bmp::Image& image) {
  if (rows.Width() != image.Width() || rows.Height() != image.Height() ||
      rows.HasAlpha() != image.HasAlpha()) {
    std::abort();
  }
  const auto width = static_cast<std::size_t>(image.Width());
  std::optional<core::IndexedRowPacker> packer;
  if (const bmp::Palette* palette = rows.IndexedPalette()) {
    packer.emplace(palette->Colours(), core::EncodingOf(*core::FindBgrLayout(3)), rows.IndexBits());
  }
  std::vector<std::uint8_t> packed(width);
  for (std::int32_t y = 0; y < image.Height(); ++y) {
    const std::uint8_t* expected = image.ScanLine(y);
    if (packer) {
      packer->PackRow(rows.NextIndices(), image.Width(), packed.data());
      for (std::size_t x = 0; x < width; ++x) {
        const std::uint8_t* pixel = expected + 3 * x;
        if (packed[x] != core::PackPixel(3, pixel[0], pixel[1], pixel[2])) std::abort();
      }
      continue;
    }
    const bmp::PictureRows::Row row = rows.Next();
    if (width > 0 && std::memcmp(row.colours, expected, 3 * width) != 0) std::abort();
    if (image.HasAlpha() && width > 0 && std::memcmp(row.alpha, image.AlphaLine(y), width) != 0) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  // Opacity is kept for half the inputs, so both ways through every
  // decoder are taken.
  const bmp::Alpha alpha = size % 2 == 0 ? bmp::Alpha::Drop : bmp::Alpha::Keep;
  const bmp::InputKind* kind = bmp::KindOf(bytes);
  std::optional<bmp::Image> image;
  if (kind != nullptr) {
    try {
      bmp::SpanSource source(bytes);
      bmp::Frames frames = kind->decode(source, kFuzzLimits, alpha);
      if (frames.empty()) std::abort();
      for (const bmp::Image& frame : frames) {
        if (frame.Width() != frames.front().Width() || frame.Height() != frames.front().Height()) {
          std::abort();
        }
        ReadEveryRow(frame);
      }
      image = std::move(frames.front());
    } catch (const bmp::DecodeError&) {
    }
  }
  // Inputs of no kind are the BMP decoder's to refuse.
  if (kind != nullptr && kind->readFile == nullptr) return 0;
  const std::optional<bmp::Image> whole = DecodeWhole(bytes, alpha);
  if (kind == nullptr) {
    if (whole) ReadEveryRow(*whole);
    image = whole;
  } else if (whole.has_value() != image.has_value()) {
    std::abort();
  }

  std::optional<bmp::PictureRows> rows = ReadRows(bytes, alpha);
  if (rows.has_value() != image.has_value()) std::abort();
  if (rows) CompareRows(*rows, *image);
  if (whole && kind != nullptr) {
    bmp::PictureRows wholeRows(*whole);
    CompareRows(wholeRows, *image);
  }
  return 0;
}
