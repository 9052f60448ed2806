// Reading metafile headers: the picture's size, and which files are refused
// as cut short and which as not a metafile at all.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "metafile/metafile.h"
#include "recording_canvas.h"
#include "support/metafile_builder.h"

namespace metafile_test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using metafile::MetafileError;
using metafile::MetafileFormat;

// A drawing with something in it, so that only the header decides.
WmfBuilder Drawing() {
  WmfBuilder b;
  b.Rectangle({10, 10, 20, 20});
  return b;
}

EmfBuilder EmfDrawing() {
  EmfBuilder b;
  b.Rectangle({10, 10, 20, 20});
  return b;
}

// A reference device of 100 pixels per inch: 1000 pixels over 254 mm.
EmfBuilder::Header Device100Dpi(Box frame, Box bounds = {0, 0, 99, 99}) {
  EmfBuilder::Header header;
  header.frame = frame;
  header.bounds = bounds;
  header.device = {1000, 1000};
  header.millimeters = {254, 254};
  return header;
}

Bytes Patched(Bytes bytes, std::size_t at, std::initializer_list<std::uint8_t> values) {
  for (const std::uint8_t v : values) bytes.at(at++) = v;
  return bytes;
}

Bytes Cut(const Bytes& bytes, std::size_t size) {
  return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
}

struct SizeCase {
  const char* name;
  Bytes bytes;
  MetafileFormat format;
  std::int32_t width;
  std::int32_t height;
};

TEST(MetafileHeader, GivesThePictureSizeInPixelsAt96PerInch) {
  const std::vector<SizeCase> cases = {
      {"placeable: bounding box at 96 units per inch", Drawing().Placeable({0, 0, 100, 100}, 96),
       MetafileFormat::PlaceableWmf, 100, 100},
      {"placeable: off the origin at 192 units per inch",
       Drawing().Placeable({-50, 10, 150, 60}, 192), MetafileFormat::PlaceableWmf, 100, 25},
      {"placeable: corners given the wrong way round", Drawing().Placeable({100, 100, 0, 0}, 96),
       MetafileFormat::PlaceableWmf, 100, 100},
      {"placeable: twips", Drawing().Placeable({0, 0, 1440, 720}, 1440),
       MetafileFormat::PlaceableWmf, 96, 48},
      {"placeable: a hairline drawing is still a pixel high",
       Drawing().Placeable({0, 0, 1440, 1}, 1440), MetafileFormat::PlaceableWmf, 96, 1},
      {"enhanced: the frame in 0.01 mm", EmfDrawing().Bytes(Device100Dpi({0, 0, 5080, 2540})),
       MetafileFormat::Emf, 192, 96},
      {"enhanced: no frame, the bounds in device pixels (inclusive) stand in",
       EmfDrawing().Bytes(Device100Dpi({0, 0, 0, 0}, {0, 0, 99, 49})), MetafileFormat::Emf, 96, 48},
      {"standard: the window it sets",
       WmfBuilder()
           .SetWindowOrg(-10, -10)
           .SetWindowExt(300, 150)
           .Rectangle({0, 0, 5, 5})
           .Standard(),
       MetafileFormat::StandardWmf, 300, 150},
      {"standard: a window with y pointing up", WmfBuilder().SetWindowExt(300, -150).Standard(),
       MetafileFormat::StandardWmf, 300, 150},
      {"standard: no window, the extent of what it draws",
       WmfBuilder().Rectangle({10, 20, 110, 70}).Standard(), MetafileFormat::StandardWmf, 100, 50},
      {"standard: no window, one horizontal line",
       WmfBuilder().MoveTo(0, 5).LineTo(100, 5).Standard(), MetafileFormat::StandardWmf, 100, 1},
      {"standard: no window, one point", WmfBuilder().SetPixel({3, 4}, Rgb(1, 2, 3)).Standard(),
       MetafileFormat::StandardWmf, 1, 1},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const metafile::Metafile file = metafile::Metafile::Parse(c.bytes);
    EXPECT_EQ(file.Format(), c.format);
    EXPECT_EQ(file.Width(), c.width);
    EXPECT_EQ(file.Height(), c.height);
  }
}

// Without a placeable header or a window of its own, a Windows metafile is
// shown as the part of the plane it draws on.
TEST(MetafileHeader, StandardWmfFramePlaysOntoTheTarget) {
  struct Case {
    const char* name;
    Bytes file;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"window set by the file",
       WmfBuilder()
           .SetWindowOrg(100, 50)
           .SetWindowExt(200, 100)
           .Rectangle({150, 75, 200, 100})
           .Standard(),
       "path 50,50 100,100 pen 000000/1 brush ffffff"},
      {"measured", WmfBuilder().Rectangle({10, 20, 110, 70}).Standard(),
       "path 0,0 200,200 pen 000000/1 brush ffffff"},
      {"measured, one horizontal line: across the middle",
       WmfBuilder().MoveTo(0, 5).LineTo(100, 5).Standard(),
       "path 0,100 200,100 pen 000000/1 no brush"},
      {"measured, one vertical line: down the middle",
       WmfBuilder().MoveTo(7, 0).LineTo(7, 50).Standard(),
       "path 100,0 100,200 pen 000000/1 no brush"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(metafile_test::Played(c.file).log, std::vector<std::string>{c.expected});
  }
}

// The 32-bit size field at `at` made `extra` larger, in its own unit.
Bytes Oversized(Bytes bytes, std::size_t at, std::uint32_t extra) {
  std::uint32_t size = 0;
  for (std::size_t i = 0; i < 4; ++i) size |= std::uint32_t{bytes.at(at + i)} << (8 * i);
  size += extra;
  for (std::size_t i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(size >> (8 * i));
  return bytes;
}

// Writers that count more bytes than the file holds: the records still
// close with the end record, so the picture is whole.
TEST(MetafileHeader, RecordsClosedByTheEndRecordBeforeTheSizeGivenArePlayed) {
  struct Case {
    const char* name;
    Bytes file;
  };
  const std::vector<Case> cases = {
      {"placeable: the size counts the 22-byte placeable header too",
       Oversized(Drawing().Placeable({0, 0, 100, 100}, 96), 22 + 6, 11)},
      {"standard: the size is 100 bytes larger",
       Oversized(WmfBuilder().SetWindowExt(100, 100).Rectangle({10, 10, 20, 20}).Standard(), 6,
                 50)},
      {"enhanced: the total is 16 bytes larger",
       Oversized(EmfDrawing().Bytes(Device100Dpi({0, 0, 2540, 2540})), 48, 16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Played(c.file).log,
              std::vector<std::string>{"path 20,20 40,40 pen 000000/1 brush ffffff"});
  }
}

struct RefusalCase {
  const char* name;
  Bytes bytes;
  MetafileError::Kind kind;
};

TEST(MetafileHeader, RefusesBrokenHeadersAsCutShortOrInvalid) {
  using Kind = MetafileError::Kind;
  const Bytes placeable = Drawing().Placeable({0, 0, 100, 100});
  const Bytes standard = Drawing().Standard();
  const Bytes emf = EmfDrawing().Bytes();
  const std::string text = "This is not a metafile, only some text.";
  EmfBuilder::Header noDevice;
  noDevice.device = {0, 1080};
  EmfBuilder::Header noMillimeters;
  noMillimeters.millimeters = {508, 0};
  EmfBuilder::Header noFrameNorBounds;
  noFrameNorBounds.frame = {0, 0, 0, 0};
  noFrameNorBounds.bounds = {0, 0, -1, -1};
  const std::vector<RefusalCase> cases = {
      {"empty file", {}, Kind::Invalid},
      {"text", Bytes(text.begin(), text.end()), Kind::Invalid},
      {"standard: version 0x0200", Patched(standard, 4, {0x00, 0x02}), Kind::Invalid},
      {"placeable: version 0x0200", Patched(placeable, 22 + 4, {0x00, 0x02}), Kind::Invalid},
      {"standard: header size word not 9", Patched(standard, 2, {8}), Kind::Invalid},
      {"placeable: 0 units per inch", Drawing().Placeable({0, 0, 100, 100}, 0), Kind::Invalid},
      {"placeable: bounding box of no width", Drawing().Placeable({5, 0, 5, 100}), Kind::Invalid},
      {"placeable: bounding box of no height", Drawing().Placeable({0, 7, 100, 7}), Kind::Invalid},
      {"placeable: cut inside its 22 bytes", Cut(placeable, 12), Kind::Truncated},
      {"placeable: key alone", Cut(placeable, 4), Kind::Truncated},
      {"placeable: nothing after its 22 bytes", Cut(placeable, 22), Kind::Truncated},
      {"placeable: cut inside the metafile header", Cut(placeable, 30), Kind::Truncated},
      {"standard: cut inside its 18 bytes", Cut(standard, 10), Kind::Truncated},
      {"standard: size field larger than the file", Cut(standard, standard.size() - 6),
       Kind::Truncated},
      {"placeable: size field larger than the file", Cut(placeable, placeable.size() - 2),
       Kind::Truncated},
      {"placeable: size larger than the file, the records broken off before the end record",
       Cut(Oversized(placeable, 22 + 6, 11), placeable.size() - 6), Kind::Truncated},
      {"enhanced: total larger than the file, the records broken off before the end record",
       Cut(Oversized(emf, 48, 16), emf.size() - 20), Kind::Truncated},
      {"standard: size field smaller than the header", Patched(standard, 6, {4, 0, 0, 0}),
       Kind::Invalid},
      {"enhanced: wrong signature", Patched(emf, 40, {'X'}), Kind::Invalid},
      {"enhanced: wrong signature, cut inside the header", Cut(Patched(emf, 40, {'X'}), 60),
       Kind::Invalid},
      {"enhanced: cut before the signature", Cut(emf, 30), Kind::Truncated},
      {"enhanced: cut inside its 88-byte header", Cut(emf, 87), Kind::Truncated},
      {"enhanced: total size larger than the file", Cut(emf, emf.size() - 4), Kind::Truncated},
      {"enhanced: header size below 88", Patched(emf, 4, {80}), Kind::Invalid},
      {"enhanced: total size below the header's", Patched(emf, 48, {40, 0, 0, 0}), Kind::Invalid},
      {"enhanced: reference device 0 pixels wide", EmfDrawing().Bytes(noDevice), Kind::Invalid},
      {"enhanced: reference device 0 mm high", EmfDrawing().Bytes(noMillimeters), Kind::Invalid},
      {"enhanced: neither frame nor bounds", EmfDrawing().Bytes(noFrameNorBounds), Kind::Invalid},
      {"standard: no window, draws nothing", WmfBuilder().SetTextColor(Rgb(1, 2, 3)).Standard(),
       Kind::Invalid},
      {"standard: no window, draws only with no pen and no brush",
       WmfBuilder()
           .CreatePenIndirect(5, 0, 0)
           .SelectObject(0)
           .CreateBrushIndirect(1, 0, 0)
           .SelectObject(1)
           .Rectangle({0, 0, 10, 10})
           .Standard(),
       Kind::Invalid},
      {"standard: only a window of no width", WmfBuilder().SetWindowExt(0, 100).Standard(),
       Kind::Invalid},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      metafile::Metafile::Parse(c.bytes);
      ADD_FAILURE() << "accepted";
    } catch (const MetafileError& error) {
      EXPECT_EQ(error.kind(), c.kind) << error.what();
      EXPECT_NE(std::string(error.what()), "");
    }
  }
}

}  // namespace
}  // namespace metafile_test
