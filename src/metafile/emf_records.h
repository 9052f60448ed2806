#pragma once

#include <cstddef>
#include <cstdint>

// The enhanced metafile records the reader understands: their type numbers
// and where their fields lie, as the Microsoft Open Specifications document
// [MS-EMF] lays them out (section numbers beside each table). Offsets are
// in bytes from the start of the record; `kEnd` is where the fields the
// player needs end, so a record shorter than that is skipped.
namespace metafile::emr {

// [MS-EMF] 2.1.1 RecordType: the records that are played; all others are
// skipped.
enum Type : std::uint32_t {
  kHeader = 1,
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

// [MS-EMF] 2.3 EMF Records: every record starts with its type and its size.
struct Record {
  static constexpr std::size_t kType = 0;
  static constexpr std::size_t kSize = 4;
  static constexpr std::size_t kEnd = 8;
};

// [MS-EMF] 2.3.4.2.1 EmfMetafileHeader, its fields those of 2.2.9 Header.
struct Header {
  static constexpr std::size_t kHeaderSize = 4;  // the record's size
  static constexpr std::size_t kBounds = 8;      // RectL, reference device pixels, inclusive
  static constexpr std::size_t kFrame = 24;      // RectL, 0.01 mm, inclusive
  static constexpr std::size_t kSignature = 40;
  static constexpr std::size_t kBytes = 48;    // of the whole file
  static constexpr std::size_t kHandles = 56;  // 16 bits
  static constexpr std::size_t kDevice = 72;   // SizeL, pixels
  static constexpr std::size_t kMillimeters = 80;
  static constexpr std::size_t kEnd = 88;
};

// One 32-bit value: [MS-EMF] 2.3.11.19 EMR_SETMAPMODE, 2.3.11.11
// EMR_SETBKMODE, 2.3.11.22 EMR_SETPOLYFILLMODE, 2.3.11.25 EMR_SETTEXTALIGN,
// 2.3.11.26 EMR_SETTEXTCOLOR, 2.3.11.10 EMR_SETBKCOLOR, 2.3.11.9
// EMR_SETARCDIRECTION, 2.3.11.6 EMR_RESTOREDC, 2.3.2.5 EMR_SELECTCLIPPATH,
// 2.3.8.5 EMR_SELECTOBJECT, 2.3.8.3 EMR_DELETEOBJECT; and the object index
// that begins every object creation record (2.3.7).
struct OneValue {
  static constexpr std::size_t kValue = 8;
  static constexpr std::size_t kEnd = 12;
};

// One PointL or SizeL: [MS-EMF] 2.3.11.30 EMR_SETWINDOWEXTEX, 2.3.11.31
// EMR_SETWINDOWORGEX, 2.3.11.28 EMR_SETVIEWPORTEXTEX, 2.3.11.29
// EMR_SETVIEWPORTORGEX, 2.3.11.4 EMR_MOVETOEX, 2.3.5.13 EMR_LINETO.
struct OnePoint {
  static constexpr std::size_t kPoint = 8;
  static constexpr std::size_t kEnd = 16;
};

// One RectL: [MS-EMF] 2.3.2.1 EMR_EXCLUDECLIPRECT, 2.3.2.3
// EMR_INTERSECTCLIPRECT, 2.3.5.34 EMR_RECTANGLE, 2.3.5.5 EMR_ELLIPSE.
struct OneBox {
  static constexpr std::size_t kBox = 8;
  static constexpr std::size_t kEnd = 24;
};

// [MS-EMF] 2.3.11.7 EMR_SCALEVIEWPORTEXTEX, 2.3.11.8 EMR_SCALEWINDOWEXTEX.
struct ScaleExt {
  static constexpr std::size_t kXNum = 8;
  static constexpr std::size_t kXDenom = 12;
  static constexpr std::size_t kYNum = 16;
  static constexpr std::size_t kYDenom = 20;
  static constexpr std::size_t kEnd = 24;
};

// [MS-EMF] 2.3.5.36 EMR_SETPIXELV.
struct SetPixelV {
  static constexpr std::size_t kPixel = 8;
  static constexpr std::size_t kColor = 16;
  static constexpr std::size_t kEnd = 20;
};

// [MS-EMF] 2.3.5.35 EMR_ROUNDRECT.
struct RoundRect {
  static constexpr std::size_t kBox = 8;
  static constexpr std::size_t kCorner = 24;  // SizeL
  static constexpr std::size_t kEnd = 32;
};

// [MS-EMF] 2.3.5.2 EMR_ARC, 2.3.5.4 EMR_CHORD, 2.3.5.15 EMR_PIE.
struct Arc {
  static constexpr std::size_t kBox = 8;
  static constexpr std::size_t kStart = 24;
  static constexpr std::size_t kStop = 32;
  static constexpr std::size_t kEnd = 40;
};

// Points after their count: [MS-EMF] 2.3.5.16 EMR_POLYBEZIER, 2.3.5.22
// EMR_POLYGON, 2.3.5.24 EMR_POLYLINE, 2.3.5.18 EMR_POLYBEZIERTO, 2.3.5.26
// EMR_POLYLINETO, and their 16-bit forms 2.3.5.17, 2.3.5.23, 2.3.5.25,
// 2.3.5.19, 2.3.5.27.
struct Poly {
  static constexpr std::size_t kCount = 24;
  static constexpr std::size_t kPoints = 28;
  static constexpr std::size_t kEnd = 28;
};

// Figures, their point counts, then all points: [MS-EMF] 2.3.5.30
// EMR_POLYPOLYLINE, 2.3.5.28 EMR_POLYPOLYGON, and their 16-bit forms
// 2.3.5.31, 2.3.5.29.
struct PolyPoly {
  static constexpr std::size_t kFigures = 24;
  static constexpr std::size_t kTotalPoints = 28;
  static constexpr std::size_t kCounts = 32;
  static constexpr std::size_t kEnd = 32;
};

// [MS-EMF] 2.3.2.2 EMR_EXTSELECTCLIPRGN, its region a 2.2.24 RegionData: a
// 2.2.25 RegionDataHeader, then the rectangles.
struct ExtSelectClipRgn {
  static constexpr std::size_t kRegionSize = 8;
  static constexpr std::size_t kMode = 12;
  static constexpr std::size_t kRegion = 16;
  static constexpr std::size_t kEnd = 16;
};
struct RegionDataHeader {
  static constexpr std::size_t kCountRects = 8;
  static constexpr std::size_t kSize = 32;
};

// [MS-EMF] 2.3.12.2 EMR_SETWORLDTRANSFORM and 2.3.12.1
// EMR_MODIFYWORLDTRANSFORM, whose mode follows the XForm.
struct WorldTransform {
  static constexpr std::size_t kXform = 8;
  static constexpr std::size_t kSetEnd = 32;
  static constexpr std::size_t kMode = 32;
  static constexpr std::size_t kModifyEnd = 36;
};

// [MS-EMF] 2.3.7.7 EMR_CREATEPEN, its pen a 2.2.19 LogPen.
struct CreatePen {
  static constexpr std::size_t kIndex = 8;
  static constexpr std::size_t kStyle = 12;
  static constexpr std::size_t kWidth = 16;  // the x of a PointL
  static constexpr std::size_t kColor = 24;
  static constexpr std::size_t kEnd = 28;
};

// [MS-EMF] 2.3.7.9 EMR_EXTCREATEPEN, its pen a 2.2.20 LogPenEx; read up to
// the count of style entries.
struct ExtCreatePen {
  static constexpr std::size_t kIndex = 8;
  static constexpr std::size_t kStyle = 28;
  static constexpr std::size_t kWidth = 32;
  static constexpr std::size_t kBrushStyle = 36;
  static constexpr std::size_t kColor = 40;
  static constexpr std::size_t kEnd = 52;
};

// [MS-EMF] 2.3.7.1 EMR_CREATEBRUSHINDIRECT.
struct CreateBrushIndirect {
  static constexpr std::size_t kIndex = 8;
  static constexpr std::size_t kStyle = 12;
  static constexpr std::size_t kColor = 16;
  static constexpr std::size_t kHatch = 20;
  static constexpr std::size_t kEnd = 24;
};

// Where a record's bitmap lies: offset and size of its header and colour
// table, then of its pixels, four 32-bit fields in a row.
struct BitmapFields {
  static constexpr std::size_t kInfoOffset = 0;
  static constexpr std::size_t kInfoSize = 4;
  static constexpr std::size_t kBitsOffset = 8;
  static constexpr std::size_t kBitsSize = 12;
};

// [MS-EMF] 2.3.7.4 EMR_CREATEDIBPATTERNBRUSHPT.
struct CreateDibPatternBrushPt {
  static constexpr std::size_t kIndex = 8;
  static constexpr std::size_t kUsage = 12;
  static constexpr std::size_t kBitmap = 16;  // BitmapFields
  static constexpr std::size_t kEnd = 32;
};

// [MS-EMF] 2.3.7.8 EMR_EXTCREATEFONTINDIRECTW, its font a 2.2.13 LogFont;
// read up to the face name, which may be cut short.
struct ExtCreateFontIndirectW {
  static constexpr std::size_t kIndex = 8;
  static constexpr std::size_t kHeight = 12;
  static constexpr std::size_t kWidth = 16;
  static constexpr std::size_t kEscapement = 20;
  static constexpr std::size_t kWeight = 28;
  static constexpr std::size_t kItalic = 32;  // 8 bits, as the two after it
  static constexpr std::size_t kUnderline = 33;
  static constexpr std::size_t kStrikeOut = 34;
  static constexpr std::size_t kFaceName = 40;  // 32 UTF-16 units
  static constexpr std::size_t kEnd = 40;
};

// [MS-EMF] 2.3.1.2 EMR_BITBLT; 2.3.1.6 EMR_STRETCHBLT and 2.3.1.1
// EMR_ALPHABLEND add the source's size (the latter has its blend function
// where the others have the raster operation).
struct BitBlt {
  static constexpr std::size_t kXDest = 24;
  static constexpr std::size_t kYDest = 28;
  static constexpr std::size_t kCxDest = 32;
  static constexpr std::size_t kCyDest = 36;
  static constexpr std::size_t kRop = 40;
  static constexpr std::size_t kXSrc = 44;
  static constexpr std::size_t kYSrc = 48;
  static constexpr std::size_t kBitmap = 84;  // BitmapFields
  static constexpr std::size_t kInfoSize = kBitmap + BitmapFields::kInfoSize;
  static constexpr std::size_t kEnd = 100;
  static constexpr std::size_t kCxSrc = 100;
  static constexpr std::size_t kCySrc = 104;
  static constexpr std::size_t kStretchEnd = 108;
};

// [MS-EMF] 2.3.1.7 EMR_STRETCHDIBITS and 2.3.1.5 EMR_SETDIBITSTODEVICE,
// which share their fields up to the colour usage.
struct DiBits {
  static constexpr std::size_t kXDest = 24;
  static constexpr std::size_t kYDest = 28;
  static constexpr std::size_t kXSrc = 32;
  static constexpr std::size_t kYSrc = 36;
  static constexpr std::size_t kCxSrc = 40;
  static constexpr std::size_t kCySrc = 44;
  static constexpr std::size_t kBitmap = 48;  // BitmapFields
  static constexpr std::size_t kUsage = 64;
  static constexpr std::size_t kSetEnd = 76;  // up to the scan count of SetDIBitsToDevice
  static constexpr std::size_t kRop = 68;     // StretchDIBits from here on
  static constexpr std::size_t kCxDest = 72;
  static constexpr std::size_t kCyDest = 76;
  static constexpr std::size_t kStretchEnd = 80;
};

// [MS-EMF] 2.3.5.7 EMR_EXTTEXTOUTA and 2.3.5.8 EMR_EXTTEXTOUTW, their text a
// 2.2.5 EmrText whose rectangle is left out when the options say so; the
// offset of the spacing array then follows the options directly.
struct ExtTextOut {
  static constexpr std::size_t kReference = 36;
  static constexpr std::size_t kChars = 44;
  static constexpr std::size_t kStringOffset = 48;
  static constexpr std::size_t kOptions = 52;
  static constexpr std::size_t kEnd = 56;
  static constexpr std::size_t kRectangle = 56;
  static constexpr std::size_t kDxOffsetAfterRectangle = 72;
  static constexpr std::size_t kDxOffsetWithoutRectangle = 56;
};

}  // namespace metafile::emr
