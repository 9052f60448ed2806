#include "support/metafile_builder.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <stdexcept>

#include "support/bmp_builder.h"

namespace metafile_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Fields appended little-endian; signed values wrap to the field's width.
class Le {
 public:
  Le& U8(std::uint8_t value) {
    bytes.push_back(value);
    return *this;
  }
  Le& U16(std::uint32_t value) {
    U8(static_cast<std::uint8_t>(value));
    return U8(static_cast<std::uint8_t>(value >> 8));
  }
  Le& S16(int value) { return U16(static_cast<std::uint16_t>(value)); }
  Le& U32(std::uint32_t value) {
    U16(value & 0xFFFF);
    return U16(value >> 16);
  }
  Le& S32(int value) { return U32(static_cast<std::uint32_t>(value)); }
  Le& F32(float value) { return U32(std::bit_cast<std::uint32_t>(value)); }
  Le& Append(const Bytes& more) {
    // Byte by byte: gcc 12 takes a range insert after the U16s, built with
    // _FORTIFY_SOURCE, for a read past an empty buffer.
    for (const std::uint8_t byte : more) U8(byte);
    return *this;
  }
  Le& PadTo(std::size_t multiple) {
    while (bytes.size() % multiple != 0) U8(0);
    return *this;
  }

  Bytes bytes;
};

std::uint32_t Size32(std::size_t size) { return static_cast<std::uint32_t>(size); }

constexpr std::uint16_t kDibRgbColors = 0;

// Bytes of the BITMAPINFO at the front of a packed DIB: header, colour masks
// of a 40-byte header, colour table. Never more than the DIB holds, so a
// broken DIB still splits somewhere.
std::size_t BitmapInfoSize(const Bytes& dib) {
  auto field = [&dib](std::size_t offset, std::size_t width) {
    std::uint32_t value = 0;
    if (offset + width > dib.size()) return value;
    for (std::size_t i = width; i-- > 0;) value = value << 8 | dib[offset + i];
    return value;
  };
  const std::uint32_t headerSize = field(0, 4);
  const bool coreHeader = headerSize == 12;
  const std::uint32_t bitCount = coreHeader ? field(10, 2) : field(14, 2);
  const std::uint64_t implied = bitCount >= 1 && bitCount <= 8 ? std::uint64_t{1} << bitCount : 0;
  const std::uint32_t colorsUsed = coreHeader ? 0 : field(32, 4);
  const std::uint64_t colors = colorsUsed != 0 ? colorsUsed : implied;
  std::uint64_t masks = 0;
  if (headerSize == 40) {
    const std::uint32_t compression = field(16, 4);
    if (compression == 3) masks = 12;  // BI_BITFIELDS
    if (compression == 6) masks = 16;  // BI_ALPHABITFIELDS
  }
  const std::uint64_t size = headerSize + masks + colors * (coreHeader ? 3 : 4);
  return static_cast<std::size_t>(std::min<std::uint64_t>(size, dib.size()));
}

namespace wmf {
constexpr std::uint16_t kSaveDc = 0x001E;
constexpr std::uint16_t kSetBkMode = 0x0102;
constexpr std::uint16_t kSetMapMode = 0x0103;
constexpr std::uint16_t kSetPolyFillMode = 0x0106;
constexpr std::uint16_t kRestoreDc = 0x0127;
constexpr std::uint16_t kSelectObject = 0x012D;
constexpr std::uint16_t kSetTextAlign = 0x012E;
constexpr std::uint16_t kDibCreatePatternBrush = 0x0142;
constexpr std::uint16_t kDeleteObject = 0x01F0;
constexpr std::uint16_t kSetBkColor = 0x0201;
constexpr std::uint16_t kSetTextColor = 0x0209;
constexpr std::uint16_t kSetWindowOrg = 0x020B;
constexpr std::uint16_t kSetWindowExt = 0x020C;
constexpr std::uint16_t kSetViewportOrg = 0x020D;
constexpr std::uint16_t kSetViewportExt = 0x020E;
constexpr std::uint16_t kLineTo = 0x0213;
constexpr std::uint16_t kMoveTo = 0x0214;
constexpr std::uint16_t kCreatePenIndirect = 0x02FA;
constexpr std::uint16_t kCreateFontIndirect = 0x02FB;
constexpr std::uint16_t kCreateBrushIndirect = 0x02FC;
constexpr std::uint16_t kPolygon = 0x0324;
constexpr std::uint16_t kPolyline = 0x0325;
constexpr std::uint16_t kExcludeClipRect = 0x0415;
constexpr std::uint16_t kIntersectClipRect = 0x0416;
constexpr std::uint16_t kEllipse = 0x0418;
constexpr std::uint16_t kRectangle = 0x041B;
constexpr std::uint16_t kSetPixel = 0x041F;
constexpr std::uint16_t kTextOut = 0x0521;
constexpr std::uint16_t kPolyPolygon = 0x0538;
constexpr std::uint16_t kRoundRect = 0x061C;
constexpr std::uint16_t kPatBlt = 0x061D;
constexpr std::uint16_t kArc = 0x0817;
constexpr std::uint16_t kPie = 0x081A;
constexpr std::uint16_t kChord = 0x0830;
constexpr std::uint16_t kBitBlt = 0x0922;
constexpr std::uint16_t kDibBitBlt = 0x0940;
constexpr std::uint16_t kExtTextOut = 0x0A32;
constexpr std::uint16_t kStretchBlt = 0x0B23;
constexpr std::uint16_t kDibStretchBlt = 0x0B41;
constexpr std::uint16_t kStretchDib = 0x0F43;

// Records that fill a slot of the object table when played.
bool CreatesObject(std::uint16_t function) {
  constexpr std::uint16_t kCreatePalette = 0x00F7;
  constexpr std::uint16_t kCreatePatternBrush = 0x01F9;
  constexpr std::uint16_t kCreateRegion = 0x06FF;
  switch (function) {
    case kCreatePalette:
    case kCreatePatternBrush:
    case kDibCreatePatternBrush:
    case kCreatePenIndirect:
    case kCreateFontIndirect:
    case kCreateBrushIndirect:
    case kCreateRegion: return true;
    default: return false;
  }
}

constexpr std::uint32_t kEofWords = 3;
constexpr std::uint32_t kHeaderWords = 9;
constexpr std::uint16_t kDibPatternBrushStyle = 5;  // BS_DIBPATTERN

Le& BoxWords(Le& out, Box box) {
  return out.S16(box.bottom).S16(box.right).S16(box.top).S16(box.left);
}

Bytes BoxParams(Box box) {
  Le out;
  return BoxWords(out, box).bytes;
}

Bytes ArcParams(Box box, Pt start, Pt end) {
  Le out;
  out.S16(end.y).S16(end.x).S16(start.y).S16(start.x);
  return BoxWords(out, box).bytes;
}

Bytes PointList(const std::vector<Pt>& points) {
  Le out;
  out.S16(static_cast<int>(points.size()));
  for (const Pt& p : points) out.S16(p.x).S16(p.y);
  return out.bytes;
}

Le& Text8(Le& out, const std::string& text) {
  for (char c : text) out.U8(static_cast<std::uint8_t>(c));
  return out.PadTo(2);
}

}  // namespace wmf

namespace emr {
constexpr std::uint32_t kHeader = 1;
constexpr std::uint32_t kPolyBezier = 2;
constexpr std::uint32_t kPolygon = 3;
constexpr std::uint32_t kPolyline = 4;
constexpr std::uint32_t kPolyBezierTo = 5;
constexpr std::uint32_t kPolylineTo = 6;
constexpr std::uint32_t kPolyPolyline = 7;
constexpr std::uint32_t kPolyPolygon = 8;
constexpr std::uint32_t kSetWindowExtEx = 9;
constexpr std::uint32_t kSetWindowOrgEx = 10;
constexpr std::uint32_t kSetViewportExtEx = 11;
constexpr std::uint32_t kSetViewportOrgEx = 12;
constexpr std::uint32_t kEof = 14;
constexpr std::uint32_t kSetPixelV = 15;
constexpr std::uint32_t kSetMapMode = 17;
constexpr std::uint32_t kSetBkMode = 18;
constexpr std::uint32_t kSetPolyFillMode = 19;
constexpr std::uint32_t kSetTextAlign = 22;
constexpr std::uint32_t kSetTextColor = 24;
constexpr std::uint32_t kSetBkColor = 25;
constexpr std::uint32_t kMoveToEx = 27;
constexpr std::uint32_t kExcludeClipRect = 29;
constexpr std::uint32_t kIntersectClipRect = 30;
constexpr std::uint32_t kSaveDc = 33;
constexpr std::uint32_t kRestoreDc = 34;
constexpr std::uint32_t kSetWorldTransform = 35;
constexpr std::uint32_t kModifyWorldTransform = 36;
constexpr std::uint32_t kSelectObject = 37;
constexpr std::uint32_t kCreatePen = 38;
constexpr std::uint32_t kCreateBrushIndirect = 39;
constexpr std::uint32_t kDeleteObject = 40;
constexpr std::uint32_t kEllipse = 42;
constexpr std::uint32_t kRectangle = 43;
constexpr std::uint32_t kRoundRect = 44;
constexpr std::uint32_t kArc = 45;
constexpr std::uint32_t kChord = 46;
constexpr std::uint32_t kPie = 47;
constexpr std::uint32_t kLineTo = 54;
constexpr std::uint32_t kBeginPath = 59;
constexpr std::uint32_t kEndPath = 60;
constexpr std::uint32_t kCloseFigure = 61;
constexpr std::uint32_t kFillPath = 62;
constexpr std::uint32_t kStrokeAndFillPath = 63;
constexpr std::uint32_t kStrokePath = 64;
constexpr std::uint32_t kBitBlt = 76;
constexpr std::uint32_t kStretchDiBits = 81;
constexpr std::uint32_t kExtCreateFontIndirectW = 82;
constexpr std::uint32_t kExtTextOutW = 84;
constexpr std::uint32_t kPolyBezier16 = 85;
constexpr std::uint32_t kPolygon16 = 86;
constexpr std::uint32_t kPolyline16 = 87;
constexpr std::uint32_t kPolyBezierTo16 = 88;
constexpr std::uint32_t kPolylineTo16 = 89;
constexpr std::uint32_t kPolyPolyline16 = 90;
constexpr std::uint32_t kPolyPolygon16 = 91;
constexpr std::uint32_t kCreateDibPatternBrushPt = 94;
constexpr std::uint32_t kExtCreatePen = 95;

// Records whose first field is the object-table index they fill.
bool CreatesObject(std::uint32_t type) {
  constexpr std::uint32_t kCreatePalette = 49;
  constexpr std::uint32_t kCreateMonoBrush = 93;
  constexpr std::uint32_t kCreateColorSpace = 99;
  constexpr std::uint32_t kCreateColorSpaceW = 122;
  switch (type) {
    case kCreatePen:
    case kCreateBrushIndirect:
    case kCreatePalette:
    case kExtCreateFontIndirectW:
    case kCreateMonoBrush:
    case kCreateDibPatternBrushPt:
    case kExtCreatePen:
    case kCreateColorSpace:
    case kCreateColorSpaceW: return true;
    default: return false;
  }
}

constexpr std::uint32_t kHeaderSize = 88;
constexpr std::uint32_t kEofSize = 20;
constexpr std::uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr std::uint32_t kVersion = 0x00010000;
constexpr std::uint32_t kRecordHeaderSize = 8;
constexpr std::uint32_t kExtTextOutFixedSize = 76;
constexpr std::uint32_t kStretchDiBitsFixedSize = 80;
constexpr std::uint32_t kBitBltFixedSize = 100;
constexpr std::uint32_t kDibPatternBrushFixedSize = 32;
constexpr std::uint32_t kCompatibleGraphicsMode = 1;

Le& Rectl(Le& out, Box box) {
  return out.S32(box.left).S32(box.top).S32(box.right).S32(box.bottom);
}

// The inclusive device rectangle a blit to `dest` covers.
Le& BlitBounds(Le& out, Box dest) {
  return Rectl(out, {dest.left, dest.top, dest.right - 1, dest.bottom - 1});
}

Le& PointBounds(Le& out, const std::vector<Pt>& points) {
  if (points.empty()) return Rectl(out, {});
  Box bounds{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const Pt& p : points) {
    bounds.left = std::min(bounds.left, p.x);
    bounds.top = std::min(bounds.top, p.y);
    bounds.right = std::max(bounds.right, p.x);
    bounds.bottom = std::max(bounds.bottom, p.y);
  }
  return Rectl(out, bounds);
}

Le& PointsIn(Le& out, const std::vector<Pt>& points, EmfBuilder::Points form) {
  for (const Pt& p : points) {
    if (form == EmfBuilder::Points::Long) {
      out.S32(p.x).S32(p.y);
    } else {
      out.S16(p.x).S16(p.y);
    }
  }
  return out;
}

// Offsets and sizes of a packed DIB's BITMAPINFO and bits placed at `offset`
// from the record start, in the order the blit and brush records give them;
// all zero when there is no DIB.
Le& DibFields(Le& out, std::uint32_t offset, const Bytes& dib) {
  if (dib.empty()) return out.U32(0).U32(0).U32(0).U32(0);
  const std::uint32_t infoSize = Size32(BitmapInfoSize(dib));
  return out.U32(offset).U32(infoSize).U32(offset + infoSize).U32(Size32(dib.size()) - infoSize);
}

Bytes Ints(std::initializer_list<std::int32_t> values) {
  Le out;
  for (std::int32_t v : values) out.S32(v);
  return out.bytes;
}

}  // namespace emr

}  // namespace

std::vector<std::uint8_t> PackedDib24(int width, int height,
                                      const std::vector<std::uint32_t>& rgbTopDown) {
  if (width < 0 || height < 0 ||
      rgbTopDown.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    throw std::invalid_argument("PackedDib24: the pixels do not fill a width x height picture");
  }
  std::vector<std::vector<std::uint32_t>> rows(static_cast<std::size_t>(height));
  for (std::size_t i = 0; i < rgbTopDown.size(); ++i) {
    // 0xRRGGBB stored low byte first is the DIB's blue, green, red.
    rows[i / static_cast<std::size_t>(width)].push_back(rgbTopDown[i] & 0xFFFFFF);
  }
  bmp_test::BmpSpec spec;
  spec.width = width;
  spec.height = height;
  spec.pixels = bmp_test::StoreRows(rows, 24);
  const Bytes file = bmp_test::BuildBmp(spec);
  constexpr std::ptrdiff_t kFileHeaderSize = 14;
  return Bytes(file.begin() + kFileHeaderSize, file.end());
}

std::vector<std::uint8_t> Bitmap16(int width, int height, int bitsPixel,
                                   const std::vector<std::vector<std::uint8_t>>& rowsTopDown) {
  const std::size_t stride = static_cast<std::size_t>((width * bitsPixel + 15) / 16 * 2);
  Le out;
  out.U16(0).S16(width).S16(height).S16(static_cast<int>(stride));
  out.U8(1).U8(static_cast<std::uint8_t>(bitsPixel));
  for (std::vector<std::uint8_t> row : rowsTopDown) {
    if (row.size() > stride)
      throw std::invalid_argument("Bitmap16: a row is longer than the width");
    row.resize(stride);
    out.Append(row);
  }
  return out.bytes;
}

// ---- WMF ----

WmfBuilder& WmfBuilder::Record(std::uint16_t function, const std::vector<std::uint8_t>& params) {
  return RecordWithSize(Size32(3 + (params.size() + 1) / 2), function, params);
}

WmfBuilder& WmfBuilder::Words(std::uint16_t function, std::initializer_list<std::int16_t> words) {
  Le params;
  for (std::int16_t w : words) params.S16(w);
  return Record(function, params.bytes);
}

WmfBuilder& WmfBuilder::RecordWithSize(std::uint32_t sizeInWords, std::uint16_t function,
                                       const std::vector<std::uint8_t>& params) {
  Le record;
  record.U32(sizeInWords).U16(function).Append(params).PadTo(2);
  largestRecordWords_ = std::max(largestRecordWords_, Size32(record.bytes.size() / 2));
  if (wmf::CreatesObject(function)) ++objectRecords_;
  records_.insert(records_.end(), record.bytes.begin(), record.bytes.end());
  return *this;
}

WmfBuilder& WmfBuilder::SetMapMode(int mode) {
  return Record(wmf::kSetMapMode, Le().S16(mode).bytes);
}
WmfBuilder& WmfBuilder::SetWindowOrg(int x, int y) {
  return Record(wmf::kSetWindowOrg, Le().S16(y).S16(x).bytes);
}
WmfBuilder& WmfBuilder::SetWindowExt(int x, int y) {
  return Record(wmf::kSetWindowExt, Le().S16(y).S16(x).bytes);
}
WmfBuilder& WmfBuilder::SetViewportOrg(int x, int y) {
  return Record(wmf::kSetViewportOrg, Le().S16(y).S16(x).bytes);
}
WmfBuilder& WmfBuilder::SetViewportExt(int x, int y) {
  return Record(wmf::kSetViewportExt, Le().S16(y).S16(x).bytes);
}
WmfBuilder& WmfBuilder::SetBkMode(int mode) {
  return Record(wmf::kSetBkMode, Le().S16(mode).bytes);
}
WmfBuilder& WmfBuilder::SetBkColor(std::uint32_t colorRef) {
  return Record(wmf::kSetBkColor, Le().U32(colorRef).bytes);
}
WmfBuilder& WmfBuilder::SetTextColor(std::uint32_t colorRef) {
  return Record(wmf::kSetTextColor, Le().U32(colorRef).bytes);
}
WmfBuilder& WmfBuilder::SetTextAlign(int align) {
  return Record(wmf::kSetTextAlign, Le().S16(align).bytes);
}
WmfBuilder& WmfBuilder::SetPolyFillMode(int mode) {
  return Record(wmf::kSetPolyFillMode, Le().S16(mode).bytes);
}

WmfBuilder& WmfBuilder::CreatePenIndirect(int style, int width, std::uint32_t colorRef) {
  // The width is a point whose y is unused.
  return Record(wmf::kCreatePenIndirect, Le().S16(style).S16(width).S16(0).U32(colorRef).bytes);
}

WmfBuilder& WmfBuilder::CreateBrushIndirect(int style, std::uint32_t colorRef, int hatch) {
  return Record(wmf::kCreateBrushIndirect, Le().S16(style).U32(colorRef).S16(hatch).bytes);
}

WmfBuilder& WmfBuilder::CreateFontIndirect(int height, int weight, bool italic,
                                           const std::string& face, int escapement) {
  Le font;
  font.S16(height).S16(0).S16(escapement).S16(escapement).S16(weight);
  font.U8(italic ? 1 : 0);
  for (int i = 0; i < 7; ++i)
    font.U8(0);  // underline, strike-out, charset, precisions, quality, pitch
  constexpr std::size_t kFaceBytes = 32;
  const std::size_t kept = std::min(face.size(), kFaceBytes - 1);
  for (std::size_t i = 0; i < kFaceBytes; ++i)
    font.U8(i < kept ? static_cast<std::uint8_t>(face[i]) : 0);
  return Record(wmf::kCreateFontIndirect, font.bytes);
}

WmfBuilder& WmfBuilder::DibCreatePatternBrush(const std::vector<std::uint8_t>& packedDib) {
  return Record(wmf::kDibCreatePatternBrush,
                Le().U16(wmf::kDibPatternBrushStyle).U16(kDibRgbColors).Append(packedDib).bytes);
}

WmfBuilder& WmfBuilder::SelectObject(int index) {
  return Record(wmf::kSelectObject, Le().S16(index).bytes);
}
WmfBuilder& WmfBuilder::DeleteObject(int index) {
  return Record(wmf::kDeleteObject, Le().S16(index).bytes);
}
WmfBuilder& WmfBuilder::MoveTo(int x, int y) {
  return Record(wmf::kMoveTo, Le().S16(y).S16(x).bytes);
}
WmfBuilder& WmfBuilder::LineTo(int x, int y) {
  return Record(wmf::kLineTo, Le().S16(y).S16(x).bytes);
}
WmfBuilder& WmfBuilder::Polyline(const std::vector<Pt>& points) {
  return Record(wmf::kPolyline, wmf::PointList(points));
}
WmfBuilder& WmfBuilder::Polygon(const std::vector<Pt>& points) {
  return Record(wmf::kPolygon, wmf::PointList(points));
}

WmfBuilder& WmfBuilder::PolyPolygon(const std::vector<std::vector<Pt>>& polygons) {
  Le params;
  params.S16(static_cast<int>(polygons.size()));
  for (const auto& polygon : polygons) params.S16(static_cast<int>(polygon.size()));
  for (const auto& polygon : polygons) {
    for (const Pt& p : polygon) params.S16(p.x).S16(p.y);
  }
  return Record(wmf::kPolyPolygon, params.bytes);
}

WmfBuilder& WmfBuilder::Rectangle(Box box) { return Record(wmf::kRectangle, wmf::BoxParams(box)); }

WmfBuilder& WmfBuilder::RoundRect(Box box, int cornerWidth, int cornerHeight) {
  Le params;
  params.S16(cornerHeight).S16(cornerWidth);
  return Record(wmf::kRoundRect, wmf::BoxWords(params, box).bytes);
}

WmfBuilder& WmfBuilder::Ellipse(Box box) { return Record(wmf::kEllipse, wmf::BoxParams(box)); }
WmfBuilder& WmfBuilder::Arc(Box box, Pt start, Pt end) {
  return Record(wmf::kArc, wmf::ArcParams(box, start, end));
}
WmfBuilder& WmfBuilder::Chord(Box box, Pt start, Pt end) {
  return Record(wmf::kChord, wmf::ArcParams(box, start, end));
}
WmfBuilder& WmfBuilder::Pie(Box box, Pt start, Pt end) {
  return Record(wmf::kPie, wmf::ArcParams(box, start, end));
}

WmfBuilder& WmfBuilder::TextOut(Pt at, const std::string& text) {
  Le params;
  params.S16(static_cast<int>(text.size()));
  wmf::Text8(params, text).S16(at.y).S16(at.x);
  return Record(wmf::kTextOut, params.bytes);
}

WmfBuilder& WmfBuilder::ExtTextOut(Pt at, int options, Box rect, const std::string& text,
                                   const std::vector<int>& dx) {
  constexpr int kOpaque = 2;
  constexpr int kClipped = 4;
  Le params;
  params.S16(at.y).S16(at.x).S16(static_cast<int>(text.size())).S16(options);
  if ((options & (kOpaque | kClipped)) != 0)
    params.S16(rect.left).S16(rect.top).S16(rect.right).S16(rect.bottom);
  wmf::Text8(params, text);
  for (int d : dx) params.S16(d);
  return Record(wmf::kExtTextOut, params.bytes);
}

WmfBuilder& WmfBuilder::SaveDC() { return Record(wmf::kSaveDc, {}); }
WmfBuilder& WmfBuilder::RestoreDC(int saved) {
  return Record(wmf::kRestoreDc, Le().S16(saved).bytes);
}
WmfBuilder& WmfBuilder::IntersectClipRect(Box box) {
  return Record(wmf::kIntersectClipRect, wmf::BoxParams(box));
}
WmfBuilder& WmfBuilder::ExcludeClipRect(Box box) {
  return Record(wmf::kExcludeClipRect, wmf::BoxParams(box));
}

WmfBuilder& WmfBuilder::SetPixel(Pt at, std::uint32_t colorRef) {
  return Record(wmf::kSetPixel, Le().U32(colorRef).S16(at.y).S16(at.x).bytes);
}

WmfBuilder& WmfBuilder::PatBlt(Box box, std::uint32_t rop) {
  Le params;
  params.U32(rop).S16(box.bottom - box.top).S16(box.right - box.left).S16(box.top).S16(box.left);
  return Record(wmf::kPatBlt, params.bytes);
}

WmfBuilder& WmfBuilder::StretchDib(Box dest, Box source, const std::vector<std::uint8_t>& packedDib,
                                   std::uint32_t rop) {
  Le params;
  params.U32(rop).U16(kDibRgbColors);
  params.S16(source.bottom - source.top)
      .S16(source.right - source.left)
      .S16(source.top)
      .S16(source.left);
  params.S16(dest.bottom - dest.top).S16(dest.right - dest.left).S16(dest.top).S16(dest.left);
  return Record(wmf::kStretchDib, params.Append(packedDib).bytes);
}

WmfBuilder& WmfBuilder::StretchBltRecord(std::uint16_t function, Box dest, Box source,
                                         const std::vector<std::uint8_t>& bitmap,
                                         std::uint32_t rop) {
  Le params;
  params.U32(rop);
  params.S16(source.bottom - source.top)
      .S16(source.right - source.left)
      .S16(source.top)
      .S16(source.left);
  if (bitmap.empty()) params.U16(0);  // the form without a bitmap has a reserved word here
  params.S16(dest.bottom - dest.top).S16(dest.right - dest.left).S16(dest.top).S16(dest.left);
  return Record(function, params.Append(bitmap).bytes);
}

WmfBuilder& WmfBuilder::BitBltRecord(std::uint16_t function, Pt dest, Box source,
                                     const std::vector<std::uint8_t>& bitmap, std::uint32_t rop) {
  Le params;
  params.U32(rop).S16(source.top).S16(source.left);
  if (bitmap.empty()) params.U16(0);  // the form without a bitmap has a reserved word here
  params.S16(source.bottom - source.top).S16(source.right - source.left).S16(dest.y).S16(dest.x);
  return Record(function, params.Append(bitmap).bytes);
}

WmfBuilder& WmfBuilder::DibStretchBlt(Box dest, Box source,
                                      const std::vector<std::uint8_t>& packedDib,
                                      std::uint32_t rop) {
  return StretchBltRecord(wmf::kDibStretchBlt, dest, source, packedDib, rop);
}

WmfBuilder& WmfBuilder::DibBitBlt(Pt dest, Box source, const std::vector<std::uint8_t>& packedDib,
                                  std::uint32_t rop) {
  return BitBltRecord(wmf::kDibBitBlt, dest, source, packedDib, rop);
}

WmfBuilder& WmfBuilder::StretchBlt(Box dest, Box source, const std::vector<std::uint8_t>& bitmap16,
                                   std::uint32_t rop) {
  return StretchBltRecord(wmf::kStretchBlt, dest, source, bitmap16, rop);
}

WmfBuilder& WmfBuilder::BitBlt(Pt dest, Box source, const std::vector<std::uint8_t>& bitmap16,
                               std::uint32_t rop) {
  return BitBltRecord(wmf::kBitBlt, dest, source, bitmap16, rop);
}

std::vector<std::uint8_t> WmfBuilder::Standard(std::optional<int> objects, bool withEof) const {
  const std::uint32_t eofWords = withEof ? wmf::kEofWords : 0;
  Le out;
  out.U16(1).U16(wmf::kHeaderWords).U16(0x0300);
  out.U32(wmf::kHeaderWords + Size32(records_.size() / 2) + eofWords);
  out.S16(objects.value_or(objectRecords_));
  out.U32(std::max(largestRecordWords_, eofWords));
  out.U16(0);
  out.Append(records_);
  if (withEof) out.U32(wmf::kEofWords).U16(0);
  return out.bytes;
}

std::vector<std::uint8_t> WmfBuilder::Placeable(Box bbox, int inch, std::optional<int> objects,
                                                bool withEof) const {
  Le out;
  out.U32(0x9AC6CDD7)
      .U16(0)
      .S16(bbox.left)
      .S16(bbox.top)
      .S16(bbox.right)
      .S16(bbox.bottom)
      .S16(inch)
      .U32(0);
  std::uint16_t checksum = 0;
  for (std::size_t i = 0; i < out.bytes.size(); i += 2) {
    checksum ^= static_cast<std::uint16_t>(out.bytes[i] | out.bytes[i + 1] << 8);
  }
  return out.U16(checksum).Append(Standard(objects, withEof)).bytes;
}

// ---- EMF ----

EmfBuilder& EmfBuilder::Record(std::uint32_t type, const std::vector<std::uint8_t>& data) {
  return RecordWithSize(Size32(emr::kRecordHeaderSize + (data.size() + 3) / 4 * 4), type, data);
}

EmfBuilder& EmfBuilder::RecordWithSize(std::uint32_t size, std::uint32_t type,
                                       const std::vector<std::uint8_t>& data) {
  Le record;
  record.U32(type).U32(size).Append(data).PadTo(4);
  records_.insert(records_.end(), record.bytes.begin(), record.bytes.end());
  ++recordCount_;
  if (emr::CreatesObject(type) && data.size() >= 4) {
    const std::uint64_t index = std::uint64_t{data[0]} | std::uint64_t{data[1]} << 8 |
                                std::uint64_t{data[2]} << 16 | std::uint64_t{data[3]} << 24;
    handleCount_ = std::max(handleCount_, index + 1);
  }
  return *this;
}

EmfBuilder& EmfBuilder::Ints(std::uint32_t type, std::initializer_list<std::int32_t> values) {
  return Record(type, emr::Ints(values));
}

EmfBuilder& EmfBuilder::SetMapMode(int mode) { return Ints(emr::kSetMapMode, {mode}); }
EmfBuilder& EmfBuilder::SetWindowOrgEx(int x, int y) { return Ints(emr::kSetWindowOrgEx, {x, y}); }
EmfBuilder& EmfBuilder::SetWindowExtEx(int x, int y) { return Ints(emr::kSetWindowExtEx, {x, y}); }
EmfBuilder& EmfBuilder::SetViewportOrgEx(int x, int y) {
  return Ints(emr::kSetViewportOrgEx, {x, y});
}
EmfBuilder& EmfBuilder::SetViewportExtEx(int x, int y) {
  return Ints(emr::kSetViewportExtEx, {x, y});
}

EmfBuilder& EmfBuilder::SetWorldTransform(float m11, float m12, float m21, float m22, float dx,
                                          float dy) {
  return Record(emr::kSetWorldTransform,
                Le().F32(m11).F32(m12).F32(m21).F32(m22).F32(dx).F32(dy).bytes);
}

EmfBuilder& EmfBuilder::ModifyWorldTransform(float m11, float m12, float m21, float m22, float dx,
                                             float dy, int mode) {
  return Record(emr::kModifyWorldTransform,
                Le().F32(m11).F32(m12).F32(m21).F32(m22).F32(dx).F32(dy).S32(mode).bytes);
}

EmfBuilder& EmfBuilder::SetBkMode(int mode) { return Ints(emr::kSetBkMode, {mode}); }
EmfBuilder& EmfBuilder::SetBkColor(std::uint32_t colorRef) {
  return Record(emr::kSetBkColor, Le().U32(colorRef).bytes);
}
EmfBuilder& EmfBuilder::SetTextColor(std::uint32_t colorRef) {
  return Record(emr::kSetTextColor, Le().U32(colorRef).bytes);
}
EmfBuilder& EmfBuilder::SetTextAlign(int align) { return Ints(emr::kSetTextAlign, {align}); }
EmfBuilder& EmfBuilder::SetPolyFillMode(int mode) { return Ints(emr::kSetPolyFillMode, {mode}); }

EmfBuilder& EmfBuilder::CreatePen(int index, int style, int width, std::uint32_t colorRef) {
  // The width is a point whose y is unused.
  return Record(emr::kCreatePen, Le().S32(index).S32(style).S32(width).S32(0).U32(colorRef).bytes);
}

EmfBuilder& EmfBuilder::ExtCreatePen(int index, int style, int width, std::uint32_t colorRef) {
  constexpr std::uint32_t kSolidBrush = 0;
  Le data;
  data.S32(index).U32(0).U32(0).U32(0).U32(0);                              // no bitmap
  data.S32(style).S32(width).U32(kSolidBrush).U32(colorRef).U32(0).U32(0);  // hatch, style entries
  return Record(emr::kExtCreatePen, data.bytes);
}

EmfBuilder& EmfBuilder::CreateBrushIndirect(int index, int style, std::uint32_t colorRef,
                                            int hatch) {
  return Record(emr::kCreateBrushIndirect,
                Le().S32(index).S32(style).U32(colorRef).S32(hatch).bytes);
}

EmfBuilder& EmfBuilder::CreateDibPatternBrushPt(int index,
                                                const std::vector<std::uint8_t>& packedDib) {
  Le data;
  data.S32(index).U32(kDibRgbColors);
  emr::DibFields(data, emr::kDibPatternBrushFixedSize, packedDib);
  return Record(emr::kCreateDibPatternBrushPt, data.Append(packedDib).bytes);
}

EmfBuilder& EmfBuilder::ExtCreateFontIndirectW(int index, int height, int weight, bool italic,
                                               const std::u16string& face, int escapement) {
  Le data;
  data.S32(index).S32(height).S32(0).S32(escapement).S32(escapement).S32(weight);
  data.U8(italic ? 1 : 0);
  for (int i = 0; i < 7; ++i)
    data.U8(0);  // underline, strike-out, charset, precisions, quality, pitch
  constexpr std::size_t kFaceUnits = 32;
  const std::size_t kept = std::min(face.size(), kFaceUnits - 1);
  for (std::size_t i = 0; i < kFaceUnits; ++i) data.U16(i < kept ? face[i] : 0);
  return Record(emr::kExtCreateFontIndirectW, data.bytes);
}

EmfBuilder& EmfBuilder::SelectObject(std::uint32_t index) {
  return Record(emr::kSelectObject, Le().U32(index).bytes);
}
EmfBuilder& EmfBuilder::DeleteObject(std::uint32_t index) {
  return Record(emr::kDeleteObject, Le().U32(index).bytes);
}
EmfBuilder& EmfBuilder::MoveToEx(int x, int y) { return Ints(emr::kMoveToEx, {x, y}); }
EmfBuilder& EmfBuilder::LineTo(int x, int y) { return Ints(emr::kLineTo, {x, y}); }

EmfBuilder& EmfBuilder::Poly(std::uint32_t longType, std::uint32_t shortType,
                             const std::vector<Pt>& points, Points form) {
  Le data;
  emr::PointBounds(data, points).U32(Size32(points.size()));
  emr::PointsIn(data, points, form);
  return Record(form == Points::Long ? longType : shortType, data.bytes);
}

EmfBuilder& EmfBuilder::PolyPoly(std::uint32_t longType, std::uint32_t shortType,
                                 const std::vector<std::vector<Pt>>& sets, Points form) {
  std::vector<Pt> all;
  for (const auto& set : sets) all.insert(all.end(), set.begin(), set.end());
  Le data;
  emr::PointBounds(data, all).U32(Size32(sets.size())).U32(Size32(all.size()));
  for (const auto& set : sets) data.U32(Size32(set.size()));
  emr::PointsIn(data, all, form);
  return Record(form == Points::Long ? longType : shortType, data.bytes);
}

EmfBuilder& EmfBuilder::Polyline(const std::vector<Pt>& points, Points form) {
  return Poly(emr::kPolyline, emr::kPolyline16, points, form);
}
EmfBuilder& EmfBuilder::Polygon(const std::vector<Pt>& points, Points form) {
  return Poly(emr::kPolygon, emr::kPolygon16, points, form);
}
EmfBuilder& EmfBuilder::PolyBezier(const std::vector<Pt>& points, Points form) {
  return Poly(emr::kPolyBezier, emr::kPolyBezier16, points, form);
}
EmfBuilder& EmfBuilder::PolyBezierTo(const std::vector<Pt>& points, Points form) {
  return Poly(emr::kPolyBezierTo, emr::kPolyBezierTo16, points, form);
}
EmfBuilder& EmfBuilder::PolylineTo(const std::vector<Pt>& points, Points form) {
  return Poly(emr::kPolylineTo, emr::kPolylineTo16, points, form);
}
EmfBuilder& EmfBuilder::PolyPolygon(const std::vector<std::vector<Pt>>& polygons, Points form) {
  return PolyPoly(emr::kPolyPolygon, emr::kPolyPolygon16, polygons, form);
}
EmfBuilder& EmfBuilder::PolyPolyline(const std::vector<std::vector<Pt>>& polylines, Points form) {
  return PolyPoly(emr::kPolyPolyline, emr::kPolyPolyline16, polylines, form);
}

EmfBuilder& EmfBuilder::Rectangle(Box box) {
  return Ints(emr::kRectangle, {box.left, box.top, box.right, box.bottom});
}

EmfBuilder& EmfBuilder::RoundRect(Box box, int cornerWidth, int cornerHeight) {
  return Ints(emr::kRoundRect,
              {box.left, box.top, box.right, box.bottom, cornerWidth, cornerHeight});
}

EmfBuilder& EmfBuilder::Ellipse(Box box) {
  return Ints(emr::kEllipse, {box.left, box.top, box.right, box.bottom});
}

EmfBuilder& EmfBuilder::Arc(Box box, Pt start, Pt end) {
  return Ints(emr::kArc,
              {box.left, box.top, box.right, box.bottom, start.x, start.y, end.x, end.y});
}
EmfBuilder& EmfBuilder::Chord(Box box, Pt start, Pt end) {
  return Ints(emr::kChord,
              {box.left, box.top, box.right, box.bottom, start.x, start.y, end.x, end.y});
}
EmfBuilder& EmfBuilder::Pie(Box box, Pt start, Pt end) {
  return Ints(emr::kPie,
              {box.left, box.top, box.right, box.bottom, start.x, start.y, end.x, end.y});
}

EmfBuilder& EmfBuilder::SetPixelV(Pt at, std::uint32_t colorRef) {
  return Record(emr::kSetPixelV, Le().S32(at.x).S32(at.y).U32(colorRef).bytes);
}

EmfBuilder& EmfBuilder::ExtTextOutW(Pt at, const std::u16string& text, int options, Box rect,
                                    const std::vector<int>& dx) {
  const std::uint32_t chars = Size32(text.size());
  const std::uint32_t stringBytes = (chars * 2 + 3) / 4 * 4;
  Le data;
  emr::Rectl(data, rect).U32(emr::kCompatibleGraphicsMode).F32(0).F32(0);
  data.S32(at.x).S32(at.y).U32(chars).U32(emr::kExtTextOutFixedSize).S32(options);
  emr::Rectl(data, rect).U32(emr::kExtTextOutFixedSize + stringBytes);
  for (char16_t c : text) data.U16(c);
  data.PadTo(4);
  if (dx.empty()) {
    for (std::uint32_t i = 0; i < chars; ++i) data.U32(0);
  } else {
    for (int d : dx) data.S32(d);
  }
  return Record(emr::kExtTextOutW, data.bytes);
}

EmfBuilder& EmfBuilder::SaveDC() { return Record(emr::kSaveDc, {}); }
EmfBuilder& EmfBuilder::RestoreDC(int saved) { return Ints(emr::kRestoreDc, {saved}); }
EmfBuilder& EmfBuilder::IntersectClipRect(Box box) {
  return Ints(emr::kIntersectClipRect, {box.left, box.top, box.right, box.bottom});
}
EmfBuilder& EmfBuilder::ExcludeClipRect(Box box) {
  return Ints(emr::kExcludeClipRect, {box.left, box.top, box.right, box.bottom});
}
EmfBuilder& EmfBuilder::BeginPath() { return Record(emr::kBeginPath, {}); }
EmfBuilder& EmfBuilder::EndPath() { return Record(emr::kEndPath, {}); }
EmfBuilder& EmfBuilder::CloseFigure() { return Record(emr::kCloseFigure, {}); }
// The path records carry device bounds that players ignore; they are left empty.
EmfBuilder& EmfBuilder::FillPath() { return Ints(emr::kFillPath, {0, 0, 0, 0}); }
EmfBuilder& EmfBuilder::StrokePath() { return Ints(emr::kStrokePath, {0, 0, 0, 0}); }
EmfBuilder& EmfBuilder::StrokeAndFillPath() { return Ints(emr::kStrokeAndFillPath, {0, 0, 0, 0}); }

EmfBuilder& EmfBuilder::StretchDiBits(Box dest, Box source,
                                      const std::vector<std::uint8_t>& packedDib,
                                      std::uint32_t rop) {
  Le data;
  emr::BlitBounds(data, dest).S32(dest.left).S32(dest.top);
  data.S32(source.left)
      .S32(source.top)
      .S32(source.right - source.left)
      .S32(source.bottom - source.top);
  const std::uint32_t infoSize = Size32(BitmapInfoSize(packedDib));
  data.U32(emr::kStretchDiBitsFixedSize).U32(infoSize);
  data.U32(emr::kStretchDiBitsFixedSize + infoSize).U32(Size32(packedDib.size()) - infoSize);
  data.U32(kDibRgbColors).U32(rop).S32(dest.right - dest.left).S32(dest.bottom - dest.top);
  return Record(emr::kStretchDiBits, data.Append(packedDib).bytes);
}

EmfBuilder& EmfBuilder::BitBlt(Box dest, Pt source, const std::vector<std::uint8_t>& packedDib,
                               std::uint32_t rop) {
  Le data;
  emr::BlitBounds(data, dest).S32(dest.left).S32(dest.top);
  data.S32(dest.right - dest.left).S32(dest.bottom - dest.top).U32(rop).S32(source.x).S32(source.y);
  data.F32(1).F32(0).F32(0).F32(1).F32(0).F32(0);  // source transform: identity
  data.U32(0).U32(kDibRgbColors);                  // source background colour, usage
  emr::DibFields(data, emr::kBitBltFixedSize, packedDib);
  return Record(emr::kBitBlt, data.Append(packedDib).bytes);
}

std::vector<std::uint8_t> EmfBuilder::Bytes(const Header& header, bool withEof) const {
  const std::uint32_t eofSize = withEof ? emr::kEofSize : 0;
  Le out;
  out.U32(emr::kHeader).U32(emr::kHeaderSize);
  emr::Rectl(out, header.bounds);
  emr::Rectl(out, header.frame);
  out.U32(emr::kSignature).U32(emr::kVersion);
  out.U32(emr::kHeaderSize + Size32(records_.size()) + eofSize);
  out.U32(recordCount_ + 1 + (withEof ? 1 : 0));
  out.U16(header.handles ? static_cast<std::uint32_t>(*header.handles)
                         : static_cast<std::uint32_t>(handleCount_));
  out.U16(0);                // reserved
  out.U32(0).U32(0).U32(0);  // description length and offset, palette entries
  out.S32(header.device.x).S32(header.device.y);
  out.S32(header.millimeters.x).S32(header.millimeters.y);
  out.Append(records_);
  if (withEof) out.U32(emr::kEof).U32(emr::kEofSize).U32(0).U32(16).U32(emr::kEofSize);
  return out.bytes;
}

}  // namespace metafile_test
