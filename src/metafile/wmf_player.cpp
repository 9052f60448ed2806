#include <cmath>
#include <vector>

#include "metafile/dib.h"
#include "metafile/players.h"
#include "metafile/record_fields.h"
#include "metafile/text_decode.h"

namespace metafile {

namespace {

// Function numbers of the records that are played; all others are skipped.
enum WmfFunction : std::uint16_t {
  kEof = 0x0000,
  kSaveDc = 0x001E,
  kSetBkMode = 0x0102,
  kSetMapMode = 0x0103,
  kSetPolyFillMode = 0x0106,
  kRestoreDc = 0x0127,
  kSelectObject = 0x012D,
  kSetTextAlign = 0x012E,
  kDibCreatePatternBrush = 0x0142,
  kDeleteObject = 0x01F0,
  kCreatePalette = 0x00F7,
  kCreatePatternBrush = 0x01F9,
  kSetBkColor = 0x0201,
  kSetTextColor = 0x0209,
  kSetWindowOrg = 0x020B,
  kSetWindowExt = 0x020C,
  kSetViewportOrg = 0x020D,
  kSetViewportExt = 0x020E,
  kOffsetWindowOrg = 0x020F,
  kOffsetViewportOrg = 0x0211,
  kLineTo = 0x0213,
  kMoveTo = 0x0214,
  kCreatePenIndirect = 0x02FA,
  kCreateFontIndirect = 0x02FB,
  kCreateBrushIndirect = 0x02FC,
  kPolygon = 0x0324,
  kPolyline = 0x0325,
  kScaleWindowExt = 0x0410,
  kScaleViewportExt = 0x0412,
  kExcludeClipRect = 0x0415,
  kIntersectClipRect = 0x0416,
  kEllipse = 0x0418,
  kRectangle = 0x041B,
  kSetPixel = 0x041F,
  kTextOut = 0x0521,
  kPolyPolygon = 0x0538,
  kRoundRect = 0x061C,
  kPatBlt = 0x061D,
  kCreateRegion = 0x06FF,
  kArc = 0x0817,
  kPie = 0x081A,
  kChord = 0x0830,
  kDibBitBlt = 0x0940,
  kExtTextOut = 0x0A32,
  kDibStretchBlt = 0x0B41,
  kSetDibToDev = 0x0D33,
  kStretchDib = 0x0F43,
};

constexpr std::uint16_t kDibRgbColors = 0;

// The parameters of one record: 16-bit words, addressed by their index.
class Params {
 public:
  explicit Params(std::span<const std::uint8_t> bytes) : fields_(bytes) {}

  std::size_t Words() const { return fields_.Size() / 2; }
  bool Has(std::size_t words) const { return Words() >= words; }
  double S(std::size_t word) const { return fields_.I16(2 * word); }
  std::int64_t I(std::size_t word) const { return fields_.I16(2 * word); }
  std::uint16_t U(std::size_t word) const { return fields_.U16(2 * word); }
  std::uint32_t U32(std::size_t word) const { return fields_.U32(2 * word); }
  // A point stored as y, then x.
  Point YX(std::size_t word) const { return {S(word + 1), S(word)}; }
  // A rectangle stored as bottom, right, top, left.
  Rect BottomRightTopLeft(std::size_t word) const {
    return {S(word + 3), S(word + 2), S(word + 1), S(word)};
  }
  std::span<const std::uint8_t> BytesFrom(std::size_t word) const { return fields_.From(2 * word); }
  std::span<const std::uint8_t> Bytes(std::size_t word, std::size_t count) const {
    return fields_.Bytes(2 * word, count);
  }

 private:
  RecordFields fields_;
};

// Points stored as x, y pairs from `word` on, if all `count` are there.
std::vector<Point> PointsAt(const Params& p, std::size_t word, std::size_t count) {
  std::vector<Point> points;
  if (!p.Has(word + 2 * count)) return points;
  points.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    points.push_back({p.S(word + 2 * i), p.S(word + 2 * i + 1)});
  return points;
}

LogPen PenFrom(const Params& p) {
  LogPen pen;
  pen.style = PenStyleFromCode(p.U(0));
  pen.width = std::fabs(p.S(1));
  pen.color = ColorFromRef(p.U32(3));
  return pen;
}

LogFont FontFrom(const Params& p) {
  LogFont font;
  font.height = p.S(0);
  font.width = std::fabs(p.S(1));
  font.escapement = p.S(2);
  font.weight = static_cast<int>(p.S(4));
  const auto flags = p.Bytes(5, 3);
  if (!flags.empty()) {
    font.italic = flags[0] != 0;
    font.underline = flags[1] != 0;
    font.strikeOut = flags[2] != 0;
  }
  const auto face = p.BytesFrom(9);
  font.face = ToUtf8(UpToNul(FromCp1252(face.first(std::min<std::size_t>(face.size(), 32)))));
  return font;
}

class WmfPlayback {
 public:
  WmfPlayback(std::size_t objects, GdiPlayer& player) : objects_(objects), player_(player) {}

  // False at the end record.
  bool Play(std::uint16_t function, const Params& p);

 private:
  void Select(std::uint16_t index) {
    if (const GdiObject* object = objects_.Find(index)) player_.Select(*object);
  }
  void Text(const Params& p);
  void ExtText(const Params& p);
  // A bitmap blit whose DIB, if any, starts at `dibWord`; `dest` and the
  // source are in logical units and source pixels.
  void Blit(const Params& p, std::size_t dibWord, Rect dest, std::int64_t sx, std::int64_t sy,
            std::int64_t sw, std::int64_t sh, std::uint32_t rop, SourceRows rows);

  ObjectTable objects_;
  GdiPlayer& player_;
  DibDecoder dibs_;
};

bool WmfPlayback::Play(std::uint16_t function, const Params& p) {
  switch (function) {
    case kEof: return false;
    case kSaveDc: player_.SaveDC(); break;
    case kRestoreDc:
      if (p.Has(1)) player_.RestoreDC(static_cast<std::int64_t>(p.S(0)));
      break;
    case kSetBkMode:
      if (p.Has(1)) player_.SetBkMode(p.U(0));
      break;
    case kSetMapMode:
      if (p.Has(1)) player_.SetMapMode(p.U(0));
      break;
    case kSetPolyFillMode:
      if (p.Has(1)) player_.SetPolyFillMode(p.U(0));
      break;
    case kSetTextAlign:
      if (p.Has(1)) player_.SetTextAlign(p.U(0));
      break;
    case kSetBkColor:
      if (p.Has(2)) player_.SetBkColor(ColorFromRef(p.U32(0)));
      break;
    case kSetTextColor:
      if (p.Has(2)) player_.SetTextColor(ColorFromRef(p.U32(0)));
      break;
    case kSetWindowOrg:
      if (p.Has(2)) player_.SetWindowOrg(p.YX(0));
      break;
    case kSetWindowExt:
      if (p.Has(2)) player_.SetWindowExt(p.YX(0));
      break;
    case kSetViewportOrg:
      if (p.Has(2)) player_.SetViewportOrg(p.YX(0));
      break;
    case kSetViewportExt:
      if (p.Has(2)) player_.SetViewportExt(p.YX(0));
      break;
    case kOffsetWindowOrg:
      if (p.Has(2)) player_.OffsetWindowOrg(p.YX(0));
      break;
    case kOffsetViewportOrg:
      if (p.Has(2)) player_.OffsetViewportOrg(p.YX(0));
      break;
    case kScaleWindowExt:
      if (p.Has(4)) player_.ScaleWindowExt(p.S(3), p.S(2), p.S(1), p.S(0));
      break;
    case kScaleViewportExt:
      if (p.Has(4)) player_.ScaleViewportExt(p.S(3), p.S(2), p.S(1), p.S(0));
      break;
    case kCreatePenIndirect:
      if (p.Has(5)) objects_.Add(GdiObject::Of(PenFrom(p)));
      break;
    case kCreateBrushIndirect:
      if (p.Has(4)) objects_.Add(GdiObject::Of(BrushFromCodes(p.U(0), p.U32(1), p.U(3))));
      break;
    case kCreateFontIndirect:
      if (p.Has(9)) objects_.Add(GdiObject::Of(FontFrom(p)));
      break;
    case kDibCreatePatternBrush: {
      // Every create takes a slot, even one whose pattern cannot be read, so
      // that later indices stay right.
      LogBrush brush;
      brush.style = LogBrush::Style::Pattern;
      brush.pattern =
          p.Has(2) && p.U(1) == kDibRgbColors ? dibs_.DecodePacked(p.BytesFrom(2)) : nullptr;
      objects_.Add(brush.pattern ? GdiObject::Of(std::move(brush)) : GdiObject{});
      break;
    }
    case kCreatePalette:
    case kCreatePatternBrush:
    case kCreateRegion: objects_.Add(GdiObject{}); break;
    case kSelectObject:
      if (p.Has(1)) Select(p.U(0));
      break;
    case kDeleteObject:
      if (p.Has(1)) objects_.Remove(p.U(0));
      break;
    case kMoveTo:
      if (p.Has(2)) player_.MoveTo(p.YX(0));
      break;
    case kLineTo:
      if (p.Has(2)) player_.LineTo(p.YX(0));
      break;
    case kPolygon:
    case kPolyline:
      if (p.Has(1)) {
        const auto points = PointsAt(p, 1, p.U(0));
        if (points.empty()) break;
        if (function == kPolyline) {
          player_.Polyline(points);
        } else {
          const std::size_t count = points.size();
          player_.PolyPolygon(points, std::span(&count, 1));
        }
      }
      break;
    case kPolyPolygon: {
      if (!p.Has(1)) break;
      const std::size_t polygons = p.U(0);
      if (!p.Has(1 + polygons)) break;
      std::vector<std::size_t> counts(polygons);
      std::size_t total = 0;
      for (std::size_t i = 0; i < polygons; ++i) total += counts[i] = p.U(1 + i);
      const auto points = PointsAt(p, 1 + polygons, total);
      if (!points.empty()) player_.PolyPolygon(points, counts);
      break;
    }
    case kRectangle:
      if (p.Has(4)) player_.Rectangle(p.BottomRightTopLeft(0));
      break;
    case kRoundRect:
      if (p.Has(6)) player_.RoundRect(p.BottomRightTopLeft(2), p.YX(0));
      break;
    case kEllipse:
      if (p.Has(4)) player_.Ellipse(p.BottomRightTopLeft(0));
      break;
    case kArc:
    case kChord:
    case kPie:
      if (p.Has(8)) {
        const ArcShape shape = function == kArc     ? ArcShape::Open
                               : function == kChord ? ArcShape::Chord
                                                    : ArcShape::Pie;
        player_.Arc(shape, p.BottomRightTopLeft(4), p.YX(2), p.YX(0));
      }
      break;
    case kSetPixel:
      if (p.Has(4)) player_.SetPixel(p.YX(2), ColorFromRef(p.U32(0)));
      break;
    case kPatBlt:
      if (p.Has(6)) {
        const Point at = p.YX(4);
        player_.PatBlt({at.x, at.y, at.x + p.S(3), at.y + p.S(2)}, p.U32(0));
      }
      break;
    case kExcludeClipRect:
    case kIntersectClipRect:
      if (p.Has(4)) {
        const Rect box = p.BottomRightTopLeft(0);
        if (function == kExcludeClipRect) {
          player_.ExcludeClipRect(box);
        } else {
          player_.IntersectClipRect(box);
        }
      }
      break;
    case kTextOut: Text(p); break;
    case kExtTextOut: ExtText(p); break;
    case kDibBitBlt:
      // Without a bitmap the record has a reserved word before the sizes.
      if (p.Words() == 9) {
        const Point at = p.YX(7);
        player_.PatBlt({at.x, at.y, at.x + p.S(6), at.y + p.S(5)}, p.U32(0));
      } else if (p.Has(9)) {
        const Point at = p.YX(6);
        Blit(p, 8, {at.x, at.y, at.x + p.S(5), at.y + p.S(4)}, p.I(3), p.I(2), p.I(5), p.I(4),
             p.U32(0), SourceRows::FromTop);
      }
      break;
    case kDibStretchBlt:
      if (p.Words() == 11) {
        const Point at = p.YX(9);
        player_.PatBlt({at.x, at.y, at.x + p.S(8), at.y + p.S(7)}, p.U32(0));
      } else if (p.Has(11)) {
        const Point at = p.YX(8);
        Blit(p, 10, {at.x, at.y, at.x + p.S(7), at.y + p.S(6)}, p.I(5), p.I(4), p.I(3), p.I(2),
             p.U32(0), SourceRows::FromTop);
      }
      break;
    case kStretchDib:
      if (p.Has(12) && p.U(2) == kDibRgbColors) {
        const Point at = p.YX(9);
        Blit(p, 11, {at.x, at.y, at.x + p.S(8), at.y + p.S(7)}, p.I(6), p.I(5), p.I(4), p.I(3),
             p.U32(0), SourceRows::FromBottomWhenStoredBottomUp);
      }
      break;
    case kSetDibToDev:
      if (p.Has(10) && p.U(0) == kDibRgbColors) {
        const Point at = p.YX(7);
        Blit(p, 9, {at.x, at.y, at.x + p.S(6), at.y + p.S(5)}, p.I(4), p.I(3), p.I(6), p.I(5),
             0x00CC0020, SourceRows::FromBottomWhenStoredBottomUp);
      }
      break;
    default: break;
  }
  return true;
}

void WmfPlayback::Text(const Params& p) {
  if (!p.Has(1)) return;
  const std::size_t length = p.U(0);
  const std::size_t stringWords = (length + 1) / 2;
  if (!p.Has(1 + stringWords + 2)) return;
  GdiPlayer::Text text;
  text.characters = FromCp1252(p.Bytes(1, length));
  text.reference = p.YX(1 + stringWords);
  player_.DrawText(text);
}

void WmfPlayback::ExtText(const Params& p) {
  if (!p.Has(4)) return;
  GdiPlayer::Text text;
  text.reference = p.YX(0);
  const std::size_t length = p.U(2);
  text.options = p.U(3);
  std::size_t word = 4;
  if (text.options & 6) {
    if (!p.Has(8)) return;
    text.box = {p.S(4), p.S(5), p.S(6), p.S(7)};
    word = 8;
  }
  const std::size_t stringWords = (length + 1) / 2;
  if (!p.Has(word + stringWords)) return;
  text.characters = FromCp1252(p.Bytes(word, length));
  word += stringWords;
  if (p.Has(word + length)) {
    for (std::size_t i = 0; i < length; ++i) text.advances.push_back(p.S(word + i));
  }
  player_.DrawText(text);
}

void WmfPlayback::Blit(const Params& p, std::size_t dibWord, Rect dest, std::int64_t sx,
                       std::int64_t sy, std::int64_t sw, std::int64_t sh, std::uint32_t rop,
                       SourceRows rows) {
  const auto dib = p.BytesFrom(dibWord);
  auto image = dibs_.DecodePacked(dib);
  if (!image) return;
  const std::int64_t top = SourceTopRow(dib, image->Height(), sy, sh, rows);
  player_.DrawImage({dest, std::move(image), sx, top, sw, sh, rop});
}

}  // namespace

void PlayWmfRecords(std::span<const std::uint8_t> records, std::size_t objects, GdiPlayer& player) {
  WmfPlayback playback(objects, player);
  ForEachWmfRecord(records, [&](std::uint16_t function, std::span<const std::uint8_t> params) {
    return !player.Stopped() && playback.Play(function, Params(params));
  });
}

}  // namespace metafile
