#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ostream>
#include <string>

#include "command_fixture.h"
#include "drawing_files.h"
#include "pipe_watchdog.h"

namespace window_test {
namespace {

using testing_support::PatternPicture;

enum class Shown { NewPicture, OldPicture };

struct OpenCase {
  const char* name;
  const char* file;
  // What the file holds: a 5 x 3 bitmap, a 16-pixel icon, or these bytes.
  enum class Content { Bitmap, Icon, Bytes, Missing } content;
  std::string bytes;
  // The error box's text; "%s" stands for the path. Empty: no box.
  std::string error;
  Shown shown;
  int width;
  int height;
};

void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

std::string Filled(const std::string& text, const std::string& path) {
  const std::size_t at = text.find("%s");
  return at == std::string::npos ? text : text.substr(0, at) + path + text.substr(at + 2);
}

class OpenCommand : public Commands, public ::testing::WithParamInterface<OpenCase> {};

// Open stores the chosen path first, then shows the picture; a picture it
// cannot show leaves the old one on show and the default handler's box
// (the full stop added after a last character above ".").
TEST_P(OpenCommand, StoresThePathThenShowsThePictureOrTheDefaultHandlersBox) {
  const OpenCase& c = GetParam();
  Open(WritePicture("before.bmp", PatternPicture(7, 2)));
  const vcl::TGraphic* before = Form().Image1->Picture->Graphic();
  ASSERT_NE(before, nullptr);

  std::filesystem::path path = Dir() / c.file;
  switch (c.content) {
    case OpenCase::Content::Bitmap: path = WritePicture(c.file, PatternPicture(5, 3)); break;
    case OpenCase::Content::Icon: path = WriteIcon(c.file, 16); break;
    case OpenCase::Content::Bytes: path = WriteFile(c.file, c.bytes); break;
    case OpenCase::Content::Missing: break;
  }
  SeenBox box;
  std::vector<Answer> after;
  if (!c.error.empty()) after.push_back(testing_support::PressOnBox(box));
  Open(path, std::move(after));

  EXPECT_EQ(Form().BmpFileName, path.string());
  if (!c.error.empty()) ExpectErrorBox(box, Filled(c.error, path.string()));
  const vcl::TGraphic* graphic = Form().Image1->Picture->Graphic();
  if (c.shown == Shown::OldPicture) {
    EXPECT_EQ(graphic, before);
  } else {
    ASSERT_NE(graphic, before);
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->Width(), c.width);
    EXPECT_EQ(graphic->Height(), c.height);
  }
  EXPECT_EQ(Form().Memo1->Lines->Count(), 0) << "opening converted";
}

using Content = OpenCase::Content;

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenCommand,
    ::testing::Values(
        OpenCase{"Bitmap", "picture.bmp", Content::Bitmap, "", "", Shown::NewPicture, 5, 3},
        OpenCase{"ExtensionInCapitals", "PICTURE.BMP", Content::Bitmap, "", "", Shown::NewPicture,
                 5, 3},
        OpenCase{"EmptyBmpIsABlankPicture", "empty.bmp", Content::Bytes, "", "", Shown::NewPicture,
                 0, 0},
        OpenCase{"Icon", "icon.ico", Content::Icon, "", "", Shown::NewPicture, 16, 16},
        OpenCase{"BitmapUnderAnUnknownExtension", "picture.xyz", Content::Bitmap, "",
                 "Unknown picture file extension (.xyz)", Shown::OldPicture, 0, 0},
        OpenCase{"MissingFile", "missing.bmp", Content::Missing, "", "Cannot open file %s.",
                 Shown::OldPicture, 0, 0},
        OpenCase{"TextUnderBmp", "notes.bmp", Content::Bytes, "just some words\n",
                 "Bitmap image is not valid.", Shown::OldPicture, 0, 0},
        OpenCase{"BmpCutShort", "cut.bmp", Content::Bytes, std::string("BM\x46\0\0\0", 6),
                 "Stream read error.", Shown::OldPicture, 0, 0},
        OpenCase{"TextUnderIco", "notes.ico", Content::Bytes, "just some words\n",
                 "Icon image is not valid.", Shown::OldPicture, 0, 0},
        OpenCase{"TextUnderWmf", "drawing.wmf", Content::Bytes, "just some words\n",
                 "Metafile is not valid.", Shown::OldPicture, 0, 0},
        OpenCase{"PlaceableWmf", "drawing.wmf", Content::Bytes, PlaceableDrawing(), "",
                 Shown::NewPicture, 96, 48},
        OpenCase{"Emf", "drawing.EMF", Content::Bytes, EnhancedDrawing(), "", Shown::NewPicture,
                 100, 100},
        OpenCase{"WmfCutShort", "cut.wmf", Content::Bytes, PlaceableDrawing().substr(0, 60),
                 "Stream read error.", Shown::OldPicture, 0, 0}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(Commands, CancelledOpenChangesNothing) {
  const std::filesystem::path path = WritePicture("picture.bmp", PatternPicture(4, 4));
  Open(path);
  const vcl::TGraphic* shown = Form().Image1->Picture->Graphic();
  SeenDialog dialog;
  Choose(*Form().LoadBMP1, {testing_support::FileDialogReply(dialog, Reply::Cancel)});
  EXPECT_EQ(dialog.title, "Open BMP File...");
  EXPECT_EQ(Form().BmpFileName, path.string());
  EXPECT_EQ(Form().Image1->Picture->Graphic(), shown);
}

TEST_F(Commands, OpenChangesNeitherLayoutNorListing) {
  const std::filesystem::path first = WritePicture("first.bmp", PatternPicture(2, 2));
  Open(first);
  Choose(*Form().N8bitColor3221);
  const std::string listing = Form().Memo1->Text();
  ASSERT_FALSE(listing.empty());
  Choose(*Form().N8bitColor1);
  Open(WritePicture("second.bmp", PatternPicture(3, 1)));
  EXPECT_EQ(Form().SelectedBgrType, 1);
  EXPECT_EQ(Form().BgrType, 1);
  EXPECT_EQ(Form().BgrTypeName, "BGR_233");
  EXPECT_EQ(Form().Memo1->Text(), Bmp2hexListing(first, "233"));
}

// A named pipe or a device under a picture's name is neither shown nor
// converted, and the window does not wait for a writer or for bytes: Open
// reports that the file cannot be opened, a conversion fails with its one
// message, and the listing on show stays.
TEST_F(Commands, PipesAndDevicesAreRefusedWithoutWaitingForThem) {
  const std::filesystem::path good = WritePicture("good.bmp", PatternPicture(4, 2));
  Open(good);
  Choose(*Form().N8bitColor3321);
  const std::string listing = Form().Memo1->Text();
  const vcl::TGraphic* shown = Form().Image1->Picture->Graphic();

  const std::filesystem::path pipe = Dir() / "pipe.bmp";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::filesystem::path device = Dir() / "device.bmp";
  std::filesystem::create_symlink("/dev/null", device);
  for (const std::filesystem::path& path : {pipe, device}) {
    SCOPED_TRACE(path.filename().string());
    {
      const PipeWatchdog watchdog(path);
      SeenBox box;
      Open(path, {testing_support::PressOnBox(box)});
      EXPECT_FALSE(watchdog.SteppedIn()) << "Open waited on it";
      ExpectErrorBox(box, "Cannot open file " + path.string() + ".");
    }
    EXPECT_EQ(Form().BmpFileName, path.string());
    EXPECT_EQ(Form().Image1->Picture->Graphic(), shown);
    {
      const PipeWatchdog watchdog(path);
      SeenBox box;
      Choose(*Form().N8bitColor1, {testing_support::PressOnBox(box)});
      EXPECT_FALSE(watchdog.SteppedIn()) << "the conversion waited on it";
      ExpectPlainBox(box, "Could not load or alter bitmap");
    }
    EXPECT_EQ(Form().Memo1->Text(), listing);
  }
}

}  // namespace
}  // namespace window_test
