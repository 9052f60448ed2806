#include "bmp/streamed_rows.h"

#include <algorithm>

namespace bmp {
namespace {

// Small enough to stay in a core's cache between being read and being used,
// and to cost few page faults when first touched; large enough that the
// system calls to fill it are few. (A second thread reading the next block
// ahead measured slower on a two-core machine, where the output's background
// writer wants the other core.)
constexpr std::size_t kBlockBytes = std::size_t{256} << 10;

}  // namespace

StreamedRows::StreamedRows(PictureInput input, const FileHead& head)
    : input_(std::move(input)),
      format_(head.format),
      rowBytes_((static_cast<std::size_t>(format_.width) * format_.bitCount + 7) / 8),
      rowsPerBlock_(static_cast<std::int32_t>(std::clamp<std::size_t>(
          kBlockBytes / format_.stride, 1, static_cast<std::size_t>(format_.height)))),
      block_(static_cast<std::size_t>(rowsPerBlock_) * format_.stride) {
  if (format_.encoding == Encoding::Bgr24) return;
  // The palette lies within the head (kHeadBytes covers the largest).
  if (format_.encoding == Encoding::Indexed) palette_ = Palette::Read(head.bytes, format_.palette);
  convert_ = MakeRowConverter(format_, palette_.value_or(Palette{}));
  row_.resize(static_cast<std::size_t>(format_.width) * 3);
}

void StreamedRows::ReadBlock(std::int32_t first) {
  const std::int32_t rows = std::min(rowsPerBlock_, format_.height - first);
  // The block's rows as the file stores them, from its first stored row on.
  const std::int32_t storedFirst =
      format_.order == RowOrder::BottomUp ? format_.height - first - rows : first;
  // The last stored row may lack its padding: ReadPictureFormat has checked
  // only that its pixels are in the file.
  const std::size_t bytes = static_cast<std::size_t>(rows - 1) * format_.stride + rowBytes_;
  const std::size_t got =
      input_.ReadAt(format_.pixelOffset + static_cast<std::uint64_t>(storedFirst) * format_.stride,
                    block_.data(), bytes);
  if (got < bytes) {
    throw DecodeError(DecodeError::Kind::Truncated,
                      "the file was cut short while it was read: it now ends inside its "
                      "pixels");
  }
  blockFirst_ = first;
  blockEnd_ = first + rows;
}

const std::uint8_t* StreamedRows::NextStored() {
  const std::int32_t y = nextRow_++;
  if (y >= blockEnd_) ReadBlock(y);
  const std::int32_t inBlock =
      format_.order == RowOrder::BottomUp ? blockEnd_ - 1 - y : y - blockFirst_;
  return block_.data() + static_cast<std::size_t>(inBlock) * format_.stride;
}

const std::uint8_t* StreamedRows::Next() {
  const std::uint8_t* stored = NextStored();
  if (!convert_) return stored;
  convert_(stored, row_.data());
  return row_.data();
}

}  // namespace bmp
