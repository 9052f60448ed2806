#include "metafile/metafile.h"

#include <cmath>
#include <limits>
#include <utility>

#include "metafile/bounds_canvas.h"
#include "metafile/gdi_player.h"
#include "metafile/players.h"
#include "metafile/record_fields.h"

namespace metafile {

namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableHeaderSize = 22;
constexpr std::size_t kWmfHeaderSize = 18;
constexpr std::uint32_t kEmfHeaderType = 1;
constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr std::size_t kEmfHeaderSize = 88;
constexpr std::uint16_t kEndOfRecords = 0x0000;
constexpr std::uint16_t kSetWindowOrg = 0x020B;
constexpr std::uint16_t kSetWindowExt = 0x020C;
constexpr double kScreenDpi = 96;
constexpr double kHundredthsMmPerInch = 2540;

[[noreturn]] void Invalid(const std::string& reason) {
  throw MetafileError(MetafileError::Kind::Invalid, reason);
}

[[noreturn]] void Truncated(const std::string& reason) {
  throw MetafileError(MetafileError::Kind::Truncated, reason);
}

// A side of the picture in screen pixels; at least one, so that a hairline
// drawing still shows.
std::int32_t Pixels(double length, double unitsPerInch) {
  const double pixels = std::round(std::fabs(length) * kScreenDpi / unitsPerInch);
  if (!(pixels < std::numeric_limits<std::int32_t>::max())) Invalid("the picture is too large");
  return std::max<std::int32_t>(1, static_cast<std::int32_t>(pixels));
}

bool LooksLikeWmfHeader(const RecordFields& fields, std::size_t at) {
  const std::uint16_t type = fields.U16(at);
  return fields.Has(at, 4) && (type == 1 || type == 2) && fields.U16(at + 2) == 9;
}

// Checks the 18-byte header at `at` and returns where the records end.
std::size_t ReadWmfHeader(const RecordFields& fields, std::size_t at) {
  if (!fields.Has(at, kWmfHeaderSize)) Truncated("the file ends inside the metafile header");
  const std::uint16_t version = fields.U16(at + 4);
  if (!LooksLikeWmfHeader(fields, at) || (version != 0x0100 && version != 0x0300)) {
    Invalid("the metafile header is not one of a Windows metafile");
  }
  const std::uint64_t size = 2 * std::uint64_t{fields.U32(at + 6)};
  if (size < kWmfHeaderSize) Invalid("the metafile header gives a size smaller than itself");
  if (size > fields.Size() - at) {
    Truncated("the file is " + std::to_string(size - (fields.Size() - at)) +
              " bytes shorter than its header says");
  }
  return at + static_cast<std::size_t>(size);
}

// Where a metafile without bounds of its own draws: the window it sets up,
// or else the extent of what it draws.
Rect MeasureStandardWmf(std::span<const std::uint8_t> records, std::size_t objects) {
  std::optional<Point> origin;
  std::optional<Point> extent;
  ForEachWmfRecord(records, [&](std::uint16_t function, std::span<const std::uint8_t> params) {
    const RecordFields fields(params);
    if (fields.Has(0, 4)) {
      const Point value{double(fields.I16(2)), double(fields.I16(0))};  // stored y, then x
      if (function == kSetWindowOrg && !origin) origin = value;
      if (function == kSetWindowExt && !extent && value.x != 0 && value.y != 0) extent = value;
    }
    return function != kEndOfRecords;
  });
  if (extent) {
    const Point o = origin.value_or(Point{});
    return {o.x, o.y, o.x + extent->x, o.y + extent->y};
  }
  BoundsCanvas bounds;
  GdiPlayer player(bounds, DeviceSetup{});
  PlayWmfRecords(records, objects, player);
  if (bounds.Empty()) Invalid("the metafile sets no window and draws nothing");
  // One straight line or one point has no area; a unit across it, centred on
  // it, makes a window that can be mapped.
  Rect measured = bounds.Bounds();
  if (measured.Width() == 0)
    measured = {measured.left - 0.5, measured.top, measured.right + 0.5, measured.bottom};
  if (measured.Height() == 0)
    measured = {measured.left, measured.top - 0.5, measured.right, measured.bottom + 0.5};
  return measured;
}

}  // namespace

Metafile Metafile::Parse(std::vector<std::uint8_t> bytes) {
  Metafile file;
  const RecordFields fields(bytes);
  if (fields.Has(0, 4) && fields.U32(0) == kPlaceableKey) {
    if (!fields.Has(0, kPlaceableHeaderSize))
      Truncated("the file ends inside the placeable header");
    file.format_ = MetafileFormat::PlaceableWmf;
    file.frame_ = {double(fields.I16(6)), double(fields.I16(8)), double(fields.I16(10)),
                   double(fields.I16(12))};
    const std::uint16_t inch = fields.U16(14);
    if (inch == 0) Invalid("the placeable header gives 0 units per inch");
    if (file.frame_.Width() == 0 || file.frame_.Height() == 0) {
      Invalid("the placeable header gives an empty bounding box");
    }
    file.recordsBegin_ = kPlaceableHeaderSize + kWmfHeaderSize;
    file.recordsEnd_ = ReadWmfHeader(fields, kPlaceableHeaderSize);
    file.objects_ = fields.U16(kPlaceableHeaderSize + 10);
    file.width_ = Pixels(file.frame_.Width(), inch);
    file.height_ = Pixels(file.frame_.Height(), inch);
  } else if (LooksLikeWmfHeader(fields, 0)) {
    file.format_ = MetafileFormat::StandardWmf;
    file.recordsBegin_ = kWmfHeaderSize;
    file.recordsEnd_ = ReadWmfHeader(fields, 0);
    file.objects_ = fields.U16(10);
    file.frame_ = MeasureStandardWmf(
        std::span(bytes).subspan(file.recordsBegin_, file.recordsEnd_ - file.recordsBegin_),
        file.objects_);
    file.width_ = Pixels(file.frame_.Width(), kScreenDpi);
    file.height_ = Pixels(file.frame_.Height(), kScreenDpi);
  } else if (fields.Has(0, 4) && fields.U32(0) == kEmfHeaderType) {
    if (fields.Has(40, 4) && fields.U32(40) != kEmfSignature)
      Invalid("the EMF signature is missing");
    if (!fields.Has(0, kEmfHeaderSize)) Truncated("the file ends inside the EMF header");
    if (fields.U32(40) != kEmfSignature) Invalid("the EMF signature is missing");
    const std::uint32_t headerSize = fields.U32(4);
    const std::uint32_t total = fields.U32(48);
    if (headerSize < kEmfHeaderSize || total < headerSize)
      Invalid("the EMF header gives impossible sizes");
    if (total > bytes.size()) {
      Truncated("the file is " + std::to_string(total - bytes.size()) +
                " bytes shorter than its header says");
    }
    file.format_ = MetafileFormat::Emf;
    file.recordsEnd_ = total;
    file.objects_ = fields.U16(56);
    file.deviceSize_ = {double(fields.I32(72)), double(fields.I32(76))};
    file.deviceMillimeters_ = {double(fields.I32(80)), double(fields.I32(84))};
    if (file.deviceSize_.x <= 0 || file.deviceSize_.y <= 0 || file.deviceMillimeters_.x <= 0 ||
        file.deviceMillimeters_.y <= 0) {
      Invalid("the EMF header gives no size for its reference device");
    }
    file.frame_ = {double(fields.I32(24)), double(fields.I32(28)), double(fields.I32(32)),
                   double(fields.I32(36))};
    if (file.frame_.Width() == 0 || file.frame_.Height() == 0) {
      // No frame: the bounds, in the reference device's pixels, stand in.
      const double x = 100 * file.deviceMillimeters_.x / file.deviceSize_.x;
      const double y = 100 * file.deviceMillimeters_.y / file.deviceSize_.y;
      file.frame_ = {fields.I32(8) * x, fields.I32(12) * y, (fields.I32(16) + 1.0) * x,
                     (fields.I32(20) + 1.0) * y};
      if (fields.I32(16) < fields.I32(8) || fields.I32(20) < fields.I32(12)) {
        Invalid("the EMF header gives neither a frame nor bounds");
      }
    }
    file.width_ = Pixels(file.frame_.Width(), kHundredthsMmPerInch);
    file.height_ = Pixels(file.frame_.Height(), kHundredthsMmPerInch);
  } else {
    Invalid("the file starts with no metafile header");
  }
  file.bytes_ = std::move(bytes);
  return file;
}

void Metafile::Play(Canvas& canvas, const Rect& target) const {
  if (format_ == MetafileFormat::Emf) {
    PlayEmf(canvas, target);
  } else {
    PlayWmf(canvas, target);
  }
}

void Metafile::PlayWmf(Canvas& canvas, const Rect& target) const {
  // As the system plays a Windows metafile into a rectangle: the bounds are
  // the window, the rectangle the viewport, and the file may change either.
  GdiPlayer player(canvas, DeviceSetup{});
  player.SetMapMode(static_cast<std::uint32_t>(MapMode::Anisotropic));
  player.SetWindowOrg({frame_.left, frame_.top});
  player.SetWindowExt({frame_.Width(), frame_.Height()});
  player.SetViewportOrg({target.left, target.top});
  player.SetViewportExt({target.Width(), target.Height()});
  PlayWmfRecords(std::span(bytes_).subspan(recordsBegin_, recordsEnd_ - recordsBegin_), objects_,
                 player);
}

void Metafile::PlayEmf(Canvas& canvas, const Rect& target) const {
  // Reference device pixels to 0.01 mm, then the frame onto the target.
  const double toHundredthsX = 100 * deviceMillimeters_.x / deviceSize_.x;
  const double toHundredthsY = 100 * deviceMillimeters_.y / deviceSize_.y;
  const double fitX = target.Width() / frame_.Width();
  const double fitY = target.Height() / frame_.Height();
  DeviceSetup device;
  device.deviceToOutput =
      Affine::Scale(toHundredthsX * fitX, toHundredthsY * fitY, target.left - frame_.left * fitX,
                    target.top - frame_.top * fitY);
  device.dotsPerInchX = 2540 / toHundredthsX;
  device.dotsPerInchY = 2540 / toHundredthsY;
  GdiPlayer player(canvas, device);
  PlayEmfRecords(std::span(bytes_).subspan(0, recordsEnd_), objects_, player);
}

}  // namespace metafile
