#include <gtest/gtest.h>

#include <QTest>
#include <string>

#include "command_fixture.h"

namespace window_test {
namespace {

using testing_support::PatternPicture;
using testing_support::ReadAll;

// Ctrl+O, Ctrl+S and Ctrl+Q do what File, Open..., Save as... and Exit do,
// without the menu dropped down.

TEST_F(Commands, CtrlOOpensTheOpenDialogAndThePictureChosenInIt) {
  const std::filesystem::path picture = WritePicture("picture.bmp", PatternPicture(5, 3));
  SeenDialog dialog;
  Press(Qt::CTRL | Qt::Key_O,
        {testing_support::FileDialogReply(dialog, Reply::Confirm, picture.string())});
  EXPECT_EQ(dialog.title, "Open BMP File...");
  EXPECT_EQ(Form().BmpFileName, picture.string());
  ASSERT_NE(Form().Image1->Picture->Graphic(), nullptr);
  EXPECT_EQ(Form().Image1->Picture->Graphic()->Width(), 5);
}

// The entry was greyed when the menu last dropped down, before there was a
// listing; the keys ask the action again, as choosing the entry would.
TEST_F(Commands, CtrlSSavesAListingMadeSinceTheMenuShowedSaveAsGreyed) {
  ASSERT_FALSE(SaveAsEnabledInFileMenu());
  Open(WritePicture("picture.bmp", PatternPicture(6, 4)));
  Choose(*Form().N8bitColor3321);
  const std::filesystem::path listing = Dir() / "listing.txt";
  SeenDialog dialog;
  Press(Qt::CTRL | Qt::Key_S,
        {testing_support::FileDialogReply(dialog, Reply::Confirm, listing.string())});
  EXPECT_EQ(dialog.title, "Save As");
  EXPECT_EQ(ReadAll(listing), Form().Memo1->Text());
}

TEST_F(Commands, CtrlSWithoutAListingDoesNothing) {
  Press(Qt::CTRL | Qt::Key_S);  // Press fails the test if a window opens
  EXPECT_EQ(Dir().Entries(), std::vector<std::string>{});
}

TEST_F(Commands, CtrlQClosesTheWindow) {
  Press(Qt::CTRL | Qt::Key_Q);
  EXPECT_FALSE(Form().Widget()->isVisible());
}

// Without Ctrl the letters are the menus' access keys and typing, not the
// commands.
TEST_F(Commands, TheLettersAloneOpenNothing) {
  for (const Qt::Key key : {Qt::Key_O, Qt::Key_S, Qt::Key_Q}) Press(key);
  EXPECT_TRUE(Form().Widget()->isVisible());
}

}  // namespace
}  // namespace window_test
