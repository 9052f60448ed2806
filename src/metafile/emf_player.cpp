#include <cmath>
#include <vector>

#include "metafile/dib.h"
#include "metafile/players.h"
#include "metafile/record_fields.h"
#include "metafile/text_decode.h"

namespace metafile {

namespace {

// Types of the records that are played; all others are skipped.
enum EmfType : std::uint32_t {
  kPolyBezier = 2,
  kPolygon = 3,
  kPolyline = 4,
  kPolyBezierTo = 5,
  kPolylineTo = 6,
  kPolyPolyline = 7,
  kPolyPolygon = 8,
  kSetWindowExtEx = 9,
  kSetWindowOrgEx = 10,
  kSetViewportExtEx = 11,
  kSetViewportOrgEx = 12,
  kEof = 14,
  kSetPixelV = 15,
  kSetMapMode = 17,
  kSetBkMode = 18,
  kSetPolyFillMode = 19,
  kSetTextAlign = 22,
  kSetTextColor = 24,
  kSetBkColor = 25,
  kMoveToEx = 27,
  kExcludeClipRect = 29,
  kIntersectClipRect = 30,
  kScaleViewportExtEx = 31,
  kScaleWindowExtEx = 32,
  kSaveDc = 33,
  kRestoreDc = 34,
  kSetWorldTransform = 35,
  kModifyWorldTransform = 36,
  kSelectObject = 37,
  kCreatePen = 38,
  kCreateBrushIndirect = 39,
  kDeleteObject = 40,
  kEllipse = 42,
  kRectangle = 43,
  kRoundRect = 44,
  kArc = 45,
  kChord = 46,
  kPie = 47,
  kCreatePalette = 49,
  kLineTo = 54,
  kSetArcDirection = 57,
  kBeginPath = 59,
  kEndPath = 60,
  kCloseFigure = 61,
  kFillPath = 62,
  kStrokeAndFillPath = 63,
  kStrokePath = 64,
  kSelectClipPath = 67,
  kAbortPath = 68,
  kExtSelectClipRgn = 75,
  kBitBlt = 76,
  kStretchBlt = 77,
  kSetDiBitsToDevice = 80,
  kStretchDiBits = 81,
  kExtCreateFontIndirectW = 82,
  kExtTextOutA = 83,
  kExtTextOutW = 84,
  kPolyBezier16 = 85,
  kPolygon16 = 86,
  kPolyline16 = 87,
  kPolyBezierTo16 = 88,
  kPolylineTo16 = 89,
  kPolyPolyline16 = 90,
  kPolyPolygon16 = 91,
  kCreateMonoBrush = 93,
  kCreateDibPatternBrushPt = 94,
  kExtCreatePen = 95,
  kCreateColorSpace = 99,
  kAlphaBlend = 114,
  kCreateColorSpaceW = 122,
};

constexpr std::size_t kRecordHeader = 8;
constexpr std::uint32_t kStockObject = 0x80000000;
constexpr std::uint32_t kDibRgbColors = 0;
constexpr std::uint32_t kSourceCopy = 0x00CC0020;
constexpr std::uint32_t kNoRectangle = 0x100;  // the text record carries no rectangle
constexpr std::uint32_t kDxPairs = 0x2000;     // the spacing array holds x and y per character

// One record, addressed by byte offsets from the record's start.
class Fields : public RecordFields {
 public:
  using RecordFields::RecordFields;

  double L(std::size_t offset) const { return I32(offset); }
  Point PointL(std::size_t offset) const { return {L(offset), L(offset + 4)}; }
  Rect RectL(std::size_t offset) const {
    return {L(offset), L(offset + 4), L(offset + 8), L(offset + 12)};
  }
  Affine Xform(std::size_t offset) const {
    return {F32(offset),      F32(offset + 4),  F32(offset + 8),
            F32(offset + 12), F32(offset + 16), F32(offset + 20)};
  }
  // `count` bytes at an offset the record gives, if they lie inside it.
  std::span<const std::uint8_t> Block(std::uint32_t offset, std::uint32_t count) const {
    return Bytes(offset, count);
  }
};

enum class PointForm { Long, Short };

// `count` points from `offset` on, if they are all inside the record.
std::vector<Point> PointsAt(const Fields& f, std::size_t offset, std::uint64_t count,
                            PointForm form) {
  std::vector<Point> points;
  const std::size_t size = form == PointForm::Long ? 8 : 4;
  if (count > f.Size() / size || !f.Has(offset, static_cast<std::size_t>(count) * size))
    return points;
  points.reserve(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = offset + i * size;
    points.push_back(form == PointForm::Long ? f.PointL(at)
                                             : Point{double(f.I16(at)), double(f.I16(at + 2))});
  }
  return points;
}

// The objects every device has, selected by number.
GdiObject StockObject(std::uint32_t number) {
  const auto gray = [](std::uint8_t level) {
    LogBrush brush;
    brush.color = {level, level, level};
    return GdiObject::Of(brush);
  };
  switch (number) {
    case 0: return gray(255);
    case 1: return gray(192);
    case 2: return gray(128);
    case 3: return gray(64);
    case 4: return gray(0);
    case 5: {
      LogBrush brush;
      brush.style = LogBrush::Style::Null;
      return GdiObject::Of(brush);
    }
    case 6: {
      LogPen pen;
      pen.color = {255, 255, 255};
      return GdiObject::Of(pen);
    }
    case 7: return GdiObject::Of(LogPen{});
    case 8: {
      LogPen pen;
      pen.style = LogPen::Style::Null;
      return GdiObject::Of(pen);
    }
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 16:
    case 17: return GdiObject::Of(LogFont{});
    case 18: return gray(255);
    case 19: return GdiObject::Of(LogPen{});
    default: return GdiObject{};
  }
}

class EmfPlayback {
 public:
  EmfPlayback(std::size_t objects, GdiPlayer& player) : objects_(objects), player_(player) {}

  // False at the end record.
  bool Play(std::uint32_t type, const Fields& f);

 private:
  void Polys(std::uint32_t type, const Fields& f, PointForm form);
  void ClipRegion(const Fields& f);
  void PolyPolys(std::uint32_t type, const Fields& f, PointForm form);
  void Text(const Fields& f, bool wide);
  // A blit whose bitmap is described at `bitmapFields` by four 32-bit
  // numbers: offset and size of the header, offset and size of the pixels.
  void Blit(const Fields& f, std::size_t bitmapFields, Rect dest, std::int64_t sx, std::int64_t sy,
            std::int64_t sw, std::int64_t sh, std::uint32_t rop, SourceRows rows);
  void Create(std::uint32_t index, GdiObject object) {
    if (index != 0) objects_.Put(index, std::move(object));  // 0 is the file itself
  }

  ObjectTable objects_;
  GdiPlayer& player_;
  DibDecoder dibs_;
};

bool EmfPlayback::Play(std::uint32_t type, const Fields& f) {
  switch (type) {
    case kEof: return false;
    case kPolyBezier:
    case kPolygon:
    case kPolyline:
    case kPolyBezierTo:
    case kPolylineTo: Polys(type, f, PointForm::Long); break;
    case kPolyBezier16:
    case kPolygon16:
    case kPolyline16:
    case kPolyBezierTo16:
    case kPolylineTo16: Polys(type, f, PointForm::Short); break;
    case kPolyPolyline:
    case kPolyPolygon: PolyPolys(type, f, PointForm::Long); break;
    case kPolyPolyline16:
    case kPolyPolygon16: PolyPolys(type, f, PointForm::Short); break;
    case kSetWindowExtEx:
      if (f.Has(8, 8)) player_.SetWindowExt(f.PointL(8));
      break;
    case kSetWindowOrgEx:
      if (f.Has(8, 8)) player_.SetWindowOrg(f.PointL(8));
      break;
    case kSetViewportExtEx:
      if (f.Has(8, 8)) player_.SetViewportExt(f.PointL(8));
      break;
    case kSetViewportOrgEx:
      if (f.Has(8, 8)) player_.SetViewportOrg(f.PointL(8));
      break;
    case kScaleViewportExtEx:
    case kScaleWindowExtEx:
      if (f.Has(8, 16)) {
        if (type == kScaleViewportExtEx) {
          player_.ScaleViewportExt(f.L(8), f.L(12), f.L(16), f.L(20));
        } else {
          player_.ScaleWindowExt(f.L(8), f.L(12), f.L(16), f.L(20));
        }
      }
      break;
    case kSetPixelV:
      if (f.Has(8, 12)) player_.SetPixel(f.PointL(8), ColorFromRef(f.U32(16)));
      break;
    case kSetMapMode:
      if (f.Has(8, 4)) player_.SetMapMode(f.U32(8));
      break;
    case kSetBkMode:
      if (f.Has(8, 4)) player_.SetBkMode(f.U32(8));
      break;
    case kSetPolyFillMode:
      if (f.Has(8, 4)) player_.SetPolyFillMode(f.U32(8));
      break;
    case kSetTextAlign:
      if (f.Has(8, 4)) player_.SetTextAlign(f.U32(8));
      break;
    case kSetTextColor:
      if (f.Has(8, 4)) player_.SetTextColor(ColorFromRef(f.U32(8)));
      break;
    case kSetBkColor:
      if (f.Has(8, 4)) player_.SetBkColor(ColorFromRef(f.U32(8)));
      break;
    case kSetArcDirection:
      if (f.Has(8, 4)) player_.SetArcDirection(f.U32(8));
      break;
    case kMoveToEx:
      if (f.Has(8, 8)) player_.MoveTo(f.PointL(8));
      break;
    case kLineTo:
      if (f.Has(8, 8)) player_.LineTo(f.PointL(8));
      break;
    case kExcludeClipRect:
      if (f.Has(8, 16)) player_.ExcludeClipRect(f.RectL(8));
      break;
    case kIntersectClipRect:
      if (f.Has(8, 16)) player_.IntersectClipRect(f.RectL(8));
      break;
    case kExtSelectClipRgn: ClipRegion(f); break;
    case kSaveDc: player_.SaveDC(); break;
    case kRestoreDc:
      if (f.Has(8, 4)) player_.RestoreDC(f.I32(8));
      break;
    case kSetWorldTransform:
      if (f.Has(8, 24)) player_.SetWorldTransform(f.Xform(8));
      break;
    case kModifyWorldTransform:
      if (f.Has(8, 28)) player_.ModifyWorldTransform(f.Xform(8), f.U32(32));
      break;
    case kSelectObject:
      if (f.Has(8, 4)) {
        const std::uint32_t index = f.U32(8);
        if (index & kStockObject) {
          player_.Select(StockObject(index & ~kStockObject));
        } else if (const GdiObject* object = objects_.Find(index)) {
          player_.Select(*object);
        }
      }
      break;
    case kDeleteObject:
      if (f.Has(8, 4)) objects_.Remove(f.U32(8));
      break;
    case kCreatePen:
      if (f.Has(8, 20)) {
        LogPen pen;
        pen.style = PenStyleFromCode(f.U32(12));
        pen.width = std::abs(f.L(16));
        pen.color = ColorFromRef(f.U32(24));
        Create(f.U32(8), GdiObject::Of(pen));
      }
      break;
    case kExtCreatePen:
      if (f.Has(8, 44)) {
        LogPen pen;
        const std::uint32_t style = f.U32(28);
        pen.style = f.U32(36) == 1 ? LogPen::Style::Null : PenStyleFromCode(style);
        // A cosmetic pen is one pixel wide whatever its width says.
        pen.width = (style & 0x10000) ? f.U32(32) : 0;
        pen.color = ColorFromRef(f.U32(40));
        Create(f.U32(8), GdiObject::Of(pen));
      }
      break;
    case kCreateBrushIndirect:
      if (f.Has(8, 16))
        Create(f.U32(8), GdiObject::Of(BrushFromCodes(f.U32(12), f.U32(16), f.U32(20))));
      break;
    case kCreateDibPatternBrushPt:
      if (f.Has(8, 24)) {
        LogBrush brush;
        brush.style = LogBrush::Style::Pattern;
        if (f.U32(12) == kDibRgbColors) {
          brush.pattern =
              dibs_.Decode(f.Block(f.U32(16), f.U32(20)), f.Block(f.U32(24), f.U32(28)));
        }
        Create(f.U32(8), brush.pattern ? GdiObject::Of(std::move(brush)) : GdiObject{});
      }
      break;
    case kExtCreateFontIndirectW:
      if (f.Has(8, 4 + 28)) {
        LogFont font;
        font.height = f.L(12);
        font.width = std::fabs(f.L(16));
        font.escapement = f.L(20);
        font.weight = f.I32(28);
        font.italic = f.U8(32) != 0;
        font.underline = f.U8(33) != 0;
        font.strikeOut = f.U8(34) != 0;
        const auto face = f.From(40);
        font.face =
            ToUtf8(UpToNul(FromUtf16Le(face.first(std::min<std::size_t>(face.size(), 64)))));
        Create(f.U32(8), GdiObject::Of(font));
      }
      break;
    case kCreatePalette:
    case kCreateMonoBrush:
    case kCreateColorSpace:
    case kCreateColorSpaceW:
      if (f.Has(8, 4)) Create(f.U32(8), GdiObject{});
      break;
    case kRectangle:
      if (f.Has(8, 16)) player_.Rectangle(f.RectL(8));
      break;
    case kEllipse:
      if (f.Has(8, 16)) player_.Ellipse(f.RectL(8));
      break;
    case kRoundRect:
      if (f.Has(8, 24)) player_.RoundRect(f.RectL(8), f.PointL(24));
      break;
    case kArc:
    case kChord:
    case kPie:
      if (f.Has(8, 32)) {
        const ArcShape shape = type == kArc     ? ArcShape::Open
                               : type == kChord ? ArcShape::Chord
                                                : ArcShape::Pie;
        player_.Arc(shape, f.RectL(8), f.PointL(24), f.PointL(32));
      }
      break;
    case kBeginPath: player_.BeginPath(); break;
    case kEndPath: player_.EndPath(); break;
    case kCloseFigure: player_.CloseFigure(); break;
    case kAbortPath: player_.AbortPath(); break;
    case kSelectClipPath:
      if (f.Has(8, 4)) player_.SelectClipPath(f.U32(8));
      break;
    case kFillPath: player_.FinishPath(PathAction::Fill); break;
    case kStrokePath: player_.FinishPath(PathAction::Stroke); break;
    case kStrokeAndFillPath: player_.FinishPath(PathAction::StrokeAndFill); break;
    case kBitBlt:
      if (f.Has(8, 92)) {
        const double x = f.L(24), y = f.L(28), w = f.L(32), h = f.L(36);
        if (f.U32(88) == 0) {
          player_.PatBlt({x, y, x + w, y + h}, f.U32(40));
        } else {
          Blit(f, 84, {x, y, x + w, y + h}, f.I32(44), f.I32(48), f.I32(32), f.I32(36), f.U32(40),
               SourceRows::FromTop);
        }
      }
      break;
    case kStretchBlt:
    case kAlphaBlend:
      // Alpha blending draws the colours as they are: the decoder drops alpha.
      if (f.Has(8, 100)) {
        const double x = f.L(24), y = f.L(28), w = f.L(32), h = f.L(36);
        const std::uint32_t rop = type == kAlphaBlend ? kSourceCopy : f.U32(40);
        if (f.U32(88) == 0) {
          player_.PatBlt({x, y, x + w, y + h}, rop);
        } else {
          Blit(f, 84, {x, y, x + w, y + h}, f.I32(44), f.I32(48), f.I32(100), f.I32(104), rop,
               SourceRows::FromTop);
        }
      }
      break;
    case kStretchDiBits:
      if (f.Has(8, 72) && f.U32(64) == kDibRgbColors) {
        const double x = f.L(24), y = f.L(28);
        Blit(f, 48, {x, y, x + f.L(72), y + f.L(76)}, f.I32(32), f.I32(36), f.I32(40), f.I32(44),
             f.U32(68), SourceRows::FromBottomWhenStoredBottomUp);
      }
      break;
    case kSetDiBitsToDevice:
      if (f.Has(8, 68) && f.U32(64) == kDibRgbColors) {
        const double x = f.L(24), y = f.L(28);
        Blit(f, 48, {x, y, x + f.L(40), y + f.L(44)}, f.I32(32), f.I32(36), f.I32(40), f.I32(44),
             kSourceCopy, SourceRows::FromBottomWhenStoredBottomUp);
      }
      break;
    case kExtTextOutA: Text(f, false); break;
    case kExtTextOutW: Text(f, true); break;
    default: break;
  }
  return true;
}

void EmfPlayback::ClipRegion(const Fields& f) {
  // The region's size and mode, then a 32-byte header and its rectangles.
  if (!f.Has(8, 8)) return;
  const std::uint32_t size = f.U32(8);
  const std::uint32_t mode = f.U32(12);
  constexpr std::uint32_t kCopy = 5;
  if (size == 0 && mode != kCopy) return;  // only a copy may do without a region
  std::vector<Rect> rects;
  if (size != 0) {
    constexpr std::size_t kData = 16;
    constexpr std::size_t kHeader = 32;
    if (size < kHeader || !f.Has(kData, size)) return;
    const std::uint32_t count = f.U32(kData + 8);
    if (count > (size - kHeader) / 16) return;
    rects.reserve(count);
    for (std::size_t i = 0; i < count; ++i) rects.push_back(f.RectL(kData + kHeader + 16 * i));
  }
  player_.SelectClipRegion(rects, mode);
}

void EmfPlayback::Polys(std::uint32_t type, const Fields& f, PointForm form) {
  if (!f.Has(8, 20)) return;
  const auto points = PointsAt(f, 28, f.U32(24), form);
  if (points.empty()) return;
  switch (type) {
    case kPolyBezier:
    case kPolyBezier16: player_.PolyBezier(points); break;
    case kPolyBezierTo:
    case kPolyBezierTo16: player_.PolyBezierTo(points); break;
    case kPolylineTo:
    case kPolylineTo16: player_.PolylineTo(points); break;
    case kPolyline:
    case kPolyline16: player_.Polyline(points); break;
    default: {
      const std::size_t count = points.size();
      player_.PolyPolygon(points, std::span(&count, 1));
      break;
    }
  }
}

void EmfPlayback::PolyPolys(std::uint32_t type, const Fields& f, PointForm form) {
  if (!f.Has(8, 24)) return;
  const std::uint32_t figures = f.U32(24);
  if (figures > f.Size() / 4 || !f.Has(32, std::size_t{figures} * 4)) return;
  std::vector<std::size_t> counts(figures);
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < figures; ++i) total += counts[i] = f.U32(32 + 4 * i);
  if (total != f.U32(28)) return;
  const auto points = PointsAt(f, 32 + std::size_t{figures} * 4, total, form);
  if (points.empty()) return;
  if (type == kPolyPolygon || type == kPolyPolygon16) {
    player_.PolyPolygon(points, counts);
  } else {
    player_.PolyPolyline(points, counts);
  }
}

void EmfPlayback::Text(const Fields& f, bool wide) {
  // Up to the options; the rectangle after them is left out when they say so.
  if (!f.Has(8, 48)) return;
  GdiPlayer::Text text;
  text.reference = f.PointL(36);
  const std::uint32_t chars = f.U32(44);
  const std::uint32_t offString = f.U32(48);
  text.options = f.U32(52);
  const bool boxed = !(text.options & kNoRectangle);
  const std::size_t dxField = boxed ? 72 : 56;
  if (!f.Has(dxField, 4)) return;
  if (boxed) text.box = f.RectL(56);
  const std::uint64_t stringBytes = std::uint64_t{chars} * (wide ? 2 : 1);
  if (stringBytes > f.Size()) return;
  const auto string = f.Bytes(offString, static_cast<std::size_t>(stringBytes));
  if (string.size() != stringBytes) return;
  text.characters = wide ? FromUtf16Le(string) : FromCp1252(string);
  // The spacing array is given per stored character; a character made of two
  // UTF-16 units advances by both.
  const std::size_t stride = (text.options & kDxPairs) ? 8 : 4;
  const std::uint32_t offDx = f.U32(dxField);
  if (offDx != 0 && chars <= f.Size() / stride && f.Has(offDx, std::size_t{chars} * stride)) {
    std::vector<double> units(chars);
    for (std::size_t i = 0; i < chars; ++i) units[i] = f.I32(offDx + i * stride);
    if (units.size() == text.characters.size()) {
      text.advances = std::move(units);
    } else {
      std::size_t unit = 0;
      for (std::size_t i = 0; i < text.characters.size() && unit < units.size(); ++i) {
        const bool pair = text.characters[i] >= 0x10000 && unit + 1 < units.size();
        text.advances.push_back(pair ? units[unit] + units[unit + 1] : units[unit]);
        unit += pair ? 2 : 1;
      }
    }
  }
  player_.DrawText(text);
}

void EmfPlayback::Blit(const Fields& f, std::size_t bitmapFields, Rect dest, std::int64_t sx,
                       std::int64_t sy, std::int64_t sw, std::int64_t sh, std::uint32_t rop,
                       SourceRows rows) {
  const auto info = f.Block(f.U32(bitmapFields), f.U32(bitmapFields + 4));
  auto image = dibs_.Decode(info, f.Block(f.U32(bitmapFields + 8), f.U32(bitmapFields + 12)));
  if (!image) return;
  const std::int64_t top = SourceTopRow(info, image->Height(), sy, sh, rows);
  player_.DrawImage({dest, std::move(image), sx, top, sw, sh, rop});
}

}  // namespace

void PlayEmfRecords(std::span<const std::uint8_t> records, std::size_t objects, GdiPlayer& player) {
  EmfPlayback playback(objects, player);
  for (std::size_t at = 0; at + kRecordHeader <= records.size() && !player.Stopped();) {
    const RecordFields header(records.subspan(at, kRecordHeader));
    const std::uint32_t size = header.U32(4);
    if (size < kRecordHeader || size > records.size() - at) return;
    if (!playback.Play(header.U32(0), Fields(records.subspan(at, size)))) return;
    at += size;
  }
}

}  // namespace metafile
