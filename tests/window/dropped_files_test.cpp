#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <string>
#include <vector>

#include "command_fixture.h"

namespace window_test {
namespace {

using testing_support::PatternPicture;

// Files dropped on the window as a file manager drops them: text/uri-list.
class DroppedFiles : public Commands {
 protected:
  // Whether the window takes a drag of `urls` as it enters it.
  bool TakesDragOf(const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(Where(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form().Widget(), &enter);
    return enter.isAccepted();
  }

  // Drops `files` over the text view, as far inside the window as a user
  // would, while `answers` deal with what the drop opens.
  void Drop(const std::vector<std::filesystem::path>& files, std::vector<Answer> answers = {}) {
    QList<QUrl> urls;
    for (const auto& file : files)
      urls.push_back(QUrl::fromLocalFile(QString::fromStdString(file)));
    ASSERT_TRUE(TakesDragOf(urls));
    QMimeData data;
    data.setUrls(urls);
    Answering(
        "a drop",
        [&] {
          QDropEvent drop(Where(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
          QApplication::sendEvent(Form().Widget(), &drop);
          EXPECT_TRUE(drop.isAccepted());
          QCoreApplication::processEvents();
        },
        std::move(answers));
  }

 private:
  QPoint Where() { return Form().Memo1->Widget()->geometry().center(); }
};

TEST_F(DroppedFiles, APictureOpensAsFileOpenOpensIt) {
  const std::filesystem::path picture = WritePicture("dropped.bmp", PatternPicture(5, 3));
  // Qt hands drags only to a window that says it takes them.
  EXPECT_TRUE(Form().Widget()->acceptDrops());
  Drop({picture});
  EXPECT_EQ(Form().BmpFileName, picture.string());
  ASSERT_NE(Form().Image1->Picture->Graphic(), nullptr);
  EXPECT_EQ(Form().Image1->Picture->Graphic()->Width(), 5);
  // What converts is the dropped file.
  Choose(*Form().N8bitColor3321);
  EXPECT_EQ(Form().Memo1->Text(), Bmp2hexListing(picture, "332"));
}

TEST_F(DroppedFiles, OfSeveralTheFirstOpens) {
  const std::filesystem::path first = WritePicture("first.bmp", PatternPicture(5, 3));
  const std::filesystem::path second = WritePicture("second.bmp", PatternPicture(7, 2));
  Drop({first, second});
  EXPECT_EQ(Form().BmpFileName, first.string());
  EXPECT_EQ(Form().Image1->Picture->Graphic()->Width(), 5);
}

TEST_F(DroppedFiles, AFileThePictureViewCannotShowGivesOpensBox) {
  const std::filesystem::path text = WriteFile("notes.txt", "not a picture");
  SeenBox box;
  Drop({text}, {testing_support::PressOnBox(box)});
  ExpectErrorBox(box, "Unknown picture file extension (.txt)");
  // As with File, Open..., the path is kept for the conversion.
  EXPECT_EQ(Form().BmpFileName, text.string());
}

TEST_F(DroppedFiles, ADragWithoutLocalFilesIsNotTaken) {
  EXPECT_FALSE(TakesDragOf({QUrl(QStringLiteral("https://www.vemro.example/logo.bmp"))}));
  EXPECT_FALSE(TakesDragOf({}));
}

}  // namespace
}  // namespace window_test
