#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QImageWriter>
#include <QKeySequence>
#include <QProcess>
#include <QTest>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "shown_form.h"
#include "support/bgr_picture.h"
#include "support/box_answer.h"
#include "support/file_dialog_answer.h"
#include "support/modal_answer.h"
#include "support/scratch_dir.h"
#include "vcl/forms/application.h"
#include "window/uMain.h"

namespace window_test {

using testing_support::Answer;
using testing_support::ModalAnswer;
using testing_support::Reply;
using testing_support::SeenBox;
using testing_support::SeenDialog;

// The main window, shown, with a scratch folder for pictures and listings.
// Commands are chosen from the menu and every box and dialog they open is
// answered as a user would.
class Commands : public ShownForm {
 protected:
  const testing_support::ScratchDir& Dir() const { return dir_; }

  // Chooses `entry` while `answers` deal with the windows it opens; fails
  // the test if a window was left unanswered or one was missing.
  static void Choose(vcl::TMenuItem& entry, std::vector<Answer> answers = {}) {
    Answering(
        entry.Name(), [&entry] { entry.MenuAction()->trigger(); }, std::move(answers));
  }

  // Presses `keys` on the window, which has the keyboard, while `answers`
  // deal with the windows they open, as Choose does.
  void Press(QKeyCombination keys, std::vector<Answer> answers = {}) {
    QWidget* window = Form().Widget();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    Answering(
        QKeySequence(keys).toString().toStdString(),
        [window, keys] { QTest::keyClick(window, keys.key(), keys.keyboardModifiers()); },
        std::move(answers));
  }

  // File, Open... with `path` typed into the dialog; `after` answers what
  // comes after the dialog.
  void Open(const std::filesystem::path& path, std::vector<Answer> after = {}) {
    SeenDialog dialog;
    after.insert(after.begin(),
                 testing_support::FileDialogReply(dialog, Reply::Confirm, path.string()));
    Choose(*Form().LoadBMP1, std::move(after));
  }

  // File, Save as... with `path` typed into the dialog.
  void Save(const std::filesystem::path& path, std::vector<Answer> after = {}) {
    SeenDialog dialog;
    after.insert(after.begin(),
                 testing_support::FileDialogReply(dialog, Reply::Confirm, path.string()));
    Choose(*Form().Saveas1, std::move(after));
  }

  // Drops the File menu down and says whether Save as... is enabled in it.
  bool SaveAsEnabledInFileMenu() {
    DropDown(*Form().File1)->hide();
    return Form().Saveas1->MenuAction()->isEnabled();
  }

  // Writes a 24-bit BMP file of `picture` into the scratch folder.
  std::filesystem::path WritePicture(const std::string& name,
                                     const testing_support::BgrPicture& picture) const {
    const std::vector<std::uint8_t> bytes = testing_support::Encode24BitBmp(picture);
    const std::filesystem::path path = dir_ / name;
    testing_support::WriteAll(path, std::string(bytes.begin(), bytes.end()));
    return path;
  }

  std::filesystem::path WriteFile(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path path = dir_ / name;
    testing_support::WriteAll(path, bytes);
    return path;
  }

  // A red square icon written by Qt's own icon writer.
  std::filesystem::path WriteIcon(const std::string& name, int size) const {
    const std::filesystem::path path = dir_ / name;
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    QImageWriter writer(QString::fromStdString(path.string()), "ico");
    EXPECT_TRUE(writer.write(icon)) << writer.errorString().toStdString();
    return path;
  }

  // The listing file the command-line converter writes for `picture` with
  // `layout` ("233", "323", "332").
  static std::string Bmp2hexListing(const std::filesystem::path& picture, const char* layout) {
    QProcess process;
    process.start(QStringLiteral(BMP2HEX_PATH),
                  {QStringLiteral("--layout"), QString::fromLatin1(layout),
                   QString::fromStdString(picture.string())});
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().toStdString();
  }

  // The error box of the default handler: the application's title, the
  // error icon, one OK button.
  static void ExpectErrorBox(const SeenBox& box, const std::string& text) {
    EXPECT_EQ(box.caption.toStdString(), vcl::Application->Title());
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, 1);
    EXPECT_EQ(box.text.toStdString(), text);
  }

  // The plain box of ShowMessage: the application's title, no icon.
  static void ExpectPlainBox(const SeenBox& box, const std::string& text) {
    EXPECT_EQ(box.caption.toStdString(), vcl::Application->Title());
    EXPECT_EQ(box.icon, QMessageBox::NoIcon);
    EXPECT_EQ(box.buttons, 1);
    EXPECT_EQ(box.text.toStdString(), text);
  }

 protected:
  // Runs `act` (what `what` names) while `answers` deal with the windows it
  // opens; fails the test if a window was left unanswered or one was missing.
  static void Answering(const std::string& what, const std::function<void()>& act,
                        std::vector<Answer> answers) {
    const std::size_t expected = answers.size();
    const ModalAnswer answer(std::move(answers));
    act();
    EXPECT_EQ(answer.Given(), expected) << "windows opened by " << what;
    EXPECT_FALSE(answer.ClosedByForce()) << "a window opened by " << what << " was not answered";
  }

 private:
  testing_support::ScratchDir dir_;
};

}  // namespace window_test
