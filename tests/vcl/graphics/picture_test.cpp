/*
 * Tests pictures from the file to the screen: the pixel rows of a loaded bitmap, the outcome of
 * loading good and faulty files, and the pixels an image control paints. The input files are
 * written by the tests themselves into scratch folders, so the expected pixels and sizes are known
 * exactly. Painting is checked by rendering the control into an image in memory and comparing
 * single pixels, mostly at the borders where an error of one would show.
 */
#include "vcl/graphics/picture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/bgr_picture.h"
#include "support/resource_limit.h"
#include "support/scratch_dir.h"
#include "vcl/base/sysutils.h"
#include "vcl/controls/image.h"
#include "vcl/forms/form.h"
#include "vcl/graphics/bitmap.h"

namespace vcl_test {
namespace {

using testing_support::BgrPicture;
using testing_support::Encode24BitBmp;
using testing_support::PatternPicture;
using testing_support::RowOrder;
using testing_support::ScratchDir;

// Binary mode keeps the bytes as they are. The stream is a temporary that closes at the end of the
// statement, so the file can be loaded right after the call.
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Writes a square icon of opaque red. ASSERT_TRUE needs a function returning void, and its failure
// leaves only this helper, not the calling test.
void WriteIcon(const std::filesystem::path& path, int size) {
  QImage icon(size, size, QImage::Format_ARGB32);
  icon.fill(Qt::red);
  QImageWriter writer(QString::fromStdString(path.string()), "ico");
  ASSERT_TRUE(writer.write(icon)) << writer.errorString().toStdString();
}

// Five pixels take 15 bytes, and BMP rows are padded to a multiple of 4, so the width shows
// whether the padding is skipped. Both row orders have to give the same picture.
TEST(Bitmap, RowsAreTheFilesPixelsTopRowFirst) {
  const BgrPicture picture = PatternPicture(5, 3);
  for (RowOrder order : {RowOrder::BottomUp, RowOrder::TopDown}) {
    ScratchDir dir;
    WriteBytes(dir / "p.bmp", Encode24BitBmp(picture, order));
    vcl::TBitmap bitmap;
    bitmap.LoadFromFile((dir / "p.bmp").string());
    ASSERT_EQ(bitmap.Width(), 5);
    ASSERT_EQ(bitmap.Height(), 3);
    for (std::int32_t y = 0; y < 3; ++y) {
      const std::uint8_t* row = bitmap.ScanLine(y);
      for (std::int32_t x = 0; x < 5; ++x) {
        // Three bytes per pixel in the order blue, green, red.
        const testing_support::Bgr pixel{row[3 * x], row[3 * x + 1], row[3 * x + 2]};
        EXPECT_EQ(pixel, picture.At(x, y)) << x << "," << y;
      }
    }
    // Valid rows are 0 to 2; one step past either end must throw and not hand out a pointer.
    EXPECT_THROW(bitmap.ScanLine(3), vcl::EInvalidGraphic);
    EXPECT_THROW(bitmap.ScanLine(-1), vcl::EInvalidGraphic);
  }
}

// The header is checked before the rest of the file is read: a file of
// 2 GB whose header claims too large a picture is refused without taking
// memory for it.
TEST(Bitmap, AHeaderOverTheSizeLimitIsRefusedBeforeTheFileIsRead) {
  ScratchDir dir;
  // Starts from a valid file of one pixel, so the size fields are all that is wrong with the
  // header.
  std::vector<std::uint8_t> bmp = Encode24BitBmp(PatternPicture(1, 1), RowOrder::BottomUp);
  // Writes four bytes with the lowest first, as BMP headers store numbers.
  const auto put32 = [&bmp](std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) bmp[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  put32(18, 100000);  // width
  put32(22, 10000);   // height: 10^9 pixels
  WriteBytes(dir / "huge.bmp", bmp);
  // Lengthens the file to 2 GiB without writing that much data from here.
  std::filesystem::resize_file(dir / "huge.bmp", std::uint64_t{2} << 30);
  vcl::TBitmap bitmap;
  // Allows 64 MiB more than the process occupies at this point, so reading the whole file into
  // memory could not succeed. Set last, when the test's own files are ready.
  const testing_support::ResourceLimit limit(
      RLIMIT_AS, testing_support::AddressSpaceBytes() + (std::uint64_t{64} << 20));
  // Running out of memory would throw another type, which is not caught here and fails the test.
  try {
    bitmap.LoadFromFile((dir / "huge.bmp").string());
    ADD_FAILURE() << "loaded";
  } catch (const vcl::EInvalidGraphic& error) {
    EXPECT_EQ(error.Message(), "Bitmap image is not valid");
  }
}

// How a picture load ends: which error, with which message.
enum class Outcome { Loaded, OpenError, ReadError, InvalidGraphic };

// Width and height are those of the picture after the attempt, 0 x 0 when a load into a new
// picture fails.
struct LoadCase {
  const char* file;  // in the scratch folder
  Outcome outcome;
  const char* message;  // "%s" stands for the path
  int width;
  int height;
};

class PictureLoad : public ::testing::TestWithParam<LoadCase> {
 protected:
  // Runs before every case, so each has its own full set of files. The same valid bitmap is stored
  // under several names to show that the extension decides, not the content.
  void SetUp() override {
    const std::vector<std::uint8_t> bmp = Encode24BitBmp(PatternPicture(4, 2));
    WriteBytes(dir_ / "good.bmp", bmp);
    WriteBytes(dir_ / "GOOD.BMP", bmp);
    WriteBytes(dir_ / "good.dat", bmp);
    WriteBytes(dir_ / "good", bmp);
    // Drops the last 10 of the 24 pixel bytes (2 rows of 12), leaving the header intact, so the
    // fault appears only while the pixels are read.
    WriteBytes(dir_ / "cut.bmp", std::vector<std::uint8_t>(bmp.begin(), bmp.end() - 10));
    WriteText(dir_ / "empty.bmp", "");
    WriteText(dir_ / "text.bmp", "This is not a picture at all, only some text.");
    WriteText(dir_ / "notes.txt", "text");
    WriteText(dir_ / "bad.ico", "not an icon");
    WriteText(dir_ / "drawing.wmf", "not a metafile");
    WriteText(dir_ / "drawing.EMF", "not a metafile");
    WriteIcon(dir_ / "icon.ico", 16);
    // A folder with a picture's name exists but must be reported like a file that cannot be
    // opened.
    std::filesystem::create_directory(dir_ / "folder.bmp");
  }

  ScratchDir dir_;
};

TEST_P(PictureLoad, PicksTheKindByExtensionAndReportsFailures) {
  const LoadCase& c = GetParam();
  const std::string path = (dir_ / c.file).string();
  vcl::TPicture picture;
  // Counts the change notifications: one after a successful load, none after a failed one.
  int changes = 0;
  picture.SetOnChange([&changes] { ++changes; });
  std::string message;
  // Stays Loaded unless one of the handlers below changes it; an exception of any other type ends
  // the test as a failure.
  Outcome outcome = Outcome::Loaded;
  try {
    picture.LoadFromFile(path);
  } catch (const vcl::EFOpenError& error) {
    outcome = Outcome::OpenError;
    message = error.Message();
  } catch (const vcl::EReadError& error) {
    outcome = Outcome::ReadError;
    message = error.Message();
  } catch (const vcl::EInvalidGraphic& error) {
    outcome = Outcome::InvalidGraphic;
    message = error.Message();
  }
  EXPECT_EQ(outcome, c.outcome);
  std::string expected = c.message;
  // The scratch folder's path is known only at run time, so it is filled in here.
  if (const std::size_t at = expected.find("%s"); at != std::string::npos)
    expected.replace(at, 2, path);
  EXPECT_EQ(message, expected);
  EXPECT_EQ(changes, outcome == Outcome::Loaded ? 1 : 0);
  EXPECT_EQ(picture.Width(), c.width);
  EXPECT_EQ(picture.Height(), c.height);
}

// The extension is judged before the file is touched: missing.txt is an unknown kind, while
// missing.wmf is a file that cannot be opened. Its case does not matter. An empty .bmp file loads
// as a picture without size and is no error.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureLoad,
    ::testing::Values(
        LoadCase{"good.bmp", Outcome::Loaded, "", 4, 2},
        LoadCase{"GOOD.BMP", Outcome::Loaded, "", 4, 2},
        LoadCase{"empty.bmp", Outcome::Loaded, "", 0, 0},
        LoadCase{"icon.ico", Outcome::Loaded, "", 16, 16},
        LoadCase{"missing.bmp", Outcome::OpenError, "Cannot open file %s", 0, 0},
        LoadCase{"folder.bmp", Outcome::OpenError, "Cannot open file %s", 0, 0},
        LoadCase{"missing.ico", Outcome::OpenError, "Cannot open file %s", 0, 0},
        LoadCase{"missing.wmf", Outcome::OpenError, "Cannot open file %s", 0, 0},
        LoadCase{"cut.bmp", Outcome::ReadError, "Stream read error", 0, 0},
        LoadCase{"text.bmp", Outcome::InvalidGraphic, "Bitmap image is not valid", 0, 0},
        LoadCase{"bad.ico", Outcome::InvalidGraphic, "Icon image is not valid", 0, 0},
        LoadCase{"drawing.wmf", Outcome::InvalidGraphic, "Metafile is not valid", 0, 0},
        LoadCase{"drawing.EMF", Outcome::InvalidGraphic, "Metafile is not valid", 0, 0},
        LoadCase{"good.dat", Outcome::InvalidGraphic, "Unknown picture file extension (.dat)", 0,
                 0},
        LoadCase{"notes.txt", Outcome::InvalidGraphic, "Unknown picture file extension (.txt)", 0,
                 0},
        LoadCase{"missing.txt", Outcome::InvalidGraphic, "Unknown picture file extension (.txt)", 0,
                 0},
        LoadCase{"good", Outcome::InvalidGraphic, "Unknown picture file extension (.)", 0, 0}),
    [](const auto& testInfo) {
      // Test names may not contain dots, so "good.bmp" becomes "good_bmp". The names stay distinct
      // because good.bmp and GOOD.BMP differ in case.
      std::string name = testInfo.param.file;
      for (char& c : name) {
        if (c == '.') c = '_';
      }
      return name;
    });

// Covers a file that opens but is no bitmap and one that does not open at all.
TEST(Picture, FailedLoadKeepsThePreviousPicture) {
  ScratchDir dir;
  WriteBytes(dir / "good.bmp", Encode24BitBmp(PatternPicture(4, 2)));
  WriteText(dir / "text.bmp", "no picture");
  vcl::TPicture picture;
  picture.LoadFromFile((dir / "good.bmp").string());
  // Comparing the pointer later shows that the very same graphic is still in place, not a copy or
  // an empty replacement.
  const vcl::TGraphic* shown = picture.Graphic();
  EXPECT_THROW(picture.LoadFromFile((dir / "text.bmp").string()), vcl::EInvalidGraphic);
  EXPECT_THROW(picture.LoadFromFile((dir / "gone.bmp").string()), vcl::EFOpenError);
  EXPECT_EQ(picture.Graphic(), shown);
  EXPECT_EQ(picture.Width(), 4);
}

// A view 100 x 80 pixels on a form, fitting its picture as the window's
// picture view does, showing the picture of `path`.
vcl::TImage& ShowPicture(vcl::TForm& form, const std::filesystem::path& path) {
  // The form owns the view, so the returned reference must not be used after the form is gone.
  auto& image = static_cast<vcl::TImage&>(form.Adopt(std::make_unique<vcl::TImage>(&form)));
  image.SetParent(&form);
  image.SetBounds(0, 0, 100, 80);
  image.SetStretch(true);
  image.SetProportional(true);
  image.SetCenter(true);
  image.Picture->LoadFromFile(path.string());
  return image;
}

// The view's pixels as they are painted over a white ground.
QImage Render(const vcl::TImage& image) {
  QImage canvas(image.Width(), image.Height(), QImage::Format_RGB32);
  canvas.fill(Qt::white);
  // Without the window background flag, what the view does not paint stays white, which lets the
  // tests see where the picture ends.
  image.Widget()->render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
  return canvas;
}

TEST(Image, ScalesABitmapWithoutSmoothing) {
  ScratchDir dir;
  // Two pixels, pure red and pure blue: a smoothed scaling would blend them
  // where they meet.
  BgrPicture picture{2, 1, {{0, 0, 255}, {255, 0, 0}}};
  WriteBytes(dir / "two.bmp", Encode24BitBmp(picture));
  vcl::TForm form(nullptr);
  const vcl::TImage& image = ShowPicture(form, dir / "two.bmp");
  // The scale is the smaller of 100 / 2 = 50 and 80 / 1 = 80, so the picture becomes 100 x 50 and
  // sits (80 - 50) / 2 = 15 rows down.
  ASSERT_EQ(image.DestRect(), QRect(0, 15, 100, 50));
  const QImage shown = Render(image);
  // Each picture pixel covers 50 columns, so the colour must change sharply between columns 49 and
  // 50. Row 40 lies well inside the picture.
  for (int x = 0; x < 100; ++x) {
    const QColor expected = x < 50 ? QColor(Qt::red) : QColor(Qt::blue);
    EXPECT_EQ(shown.pixelColor(x, 40).name().toStdString(), expected.name().toStdString()) << x;
  }
  EXPECT_EQ(shown.pixelColor(50, 14).name().toStdString(), "#ffffff");  // above the picture
}

// Screen column x takes picture column (x + 0.5) * 7 / width, rounded down. For a view 3 wide that
// gives 1.17, 3.5 and 5.83, hence columns 1, 3 and 5; taking the left edge of each pixel would
// give 0, 2 and 4.
TEST(Image, EveryScreenPixelTakesThePicturePixelUnderItsCentre) {
  ScratchDir dir;
  const BgrPicture picture = PatternPicture(7, 5);
  WriteBytes(dir / "pattern.bmp", Encode24BitBmp(picture));
  struct Case {
    QSize view;
    std::vector<int> columns;  // the picture's column under each screen column
    std::vector<int> rows;
  };
  const Case cases[] = {
      {QSize(14, 10), {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6}, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4}},
      {QSize(3, 2), {1, 3, 5}, {1, 3}},
      {QSize(7, 5), {0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    vcl::TForm form(nullptr);
    auto& image = static_cast<vcl::TImage&>(form.Adopt(std::make_unique<vcl::TImage>(&form)));
    image.SetParent(&form);
    image.SetBounds(0, 0, c.view.width(), c.view.height());
    // Stretch alone fills the view, so columns and rows scale independently of each other.
    image.SetStretch(true);
    image.Picture->LoadFromFile((dir / "pattern.bmp").string());
    const QImage shown = Render(image);
    for (int y = 0; y < c.view.height(); ++y) {
      for (int x = 0; x < c.view.width(); ++x) {
        const testing_support::Bgr pixel =
            picture.At(c.columns[static_cast<std::size_t>(x)], c.rows[static_cast<std::size_t>(y)]);
        EXPECT_EQ(shown.pixelColor(x, y), QColor(pixel.red, pixel.green, pixel.blue))
            << c.view.width() << "x" << c.view.height() << " at " << x << "," << y;
      }
    }
  }
}

// The place is computed as for a bitmap: 16 x 16 scaled by 5 is 80 x 80, centred at x = 10. The
// icon itself is not enlarged and fills only columns 10 to 25 and rows 0 to 15 of it.
TEST(Image, DrawsAnIconAtItsOwnSizeAtTheTopLeftOfItsPlace) {
  ScratchDir dir;
  WriteIcon(dir / "icon.ico", 16);
  vcl::TForm form(nullptr);
  const vcl::TImage& image = ShowPicture(form, dir / "icon.ico");
  ASSERT_EQ(image.DestRect(), QRect(10, 0, 80, 80));
  const QImage shown = Render(image);
  // The first two points are opposite corners of the icon; the other three lie one pixel outside
  // it, to the right, below and to the left.
  EXPECT_EQ(shown.pixelColor(10, 0).name().toStdString(), "#ff0000");
  EXPECT_EQ(shown.pixelColor(25, 15).name().toStdString(), "#ff0000");
  EXPECT_EQ(shown.pixelColor(26, 15).name().toStdString(), "#ffffff");
  EXPECT_EQ(shown.pixelColor(25, 16).name().toStdString(), "#ffffff");
  EXPECT_EQ(shown.pixelColor(9, 0).name().toStdString(), "#ffffff");
}

}  // namespace
}  // namespace vcl_test
