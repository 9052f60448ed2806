/*
 * Drives the open and save dialogs through Execute and checks both what the dialog showed and what
 * it left in FileName. Execute blocks until the dialog closes, so each test prepares an answer
 * beforehand, which types a name and confirms or cancels. Files are made in a scratch folder, and
 * the dialogs are owned by the fixture's form.
 */
#include "vcl/forms/file_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <fstream>
#include <memory>
#include <string>

#include "support/file_dialog_answer.h"
#include "support/modal_answer.h"
#include "support/scratch_dir.h"
#include "vcl/forms/form.h"

namespace vcl_test {
namespace {

using testing_support::ModalAnswer;
using testing_support::Reply;
using testing_support::ScratchDir;
using testing_support::SeenDialog;

// Answers the next file dialog with `reply`, typing `typed` to confirm.
std::unique_ptr<ModalAnswer> AnswerFileDialog(SeenDialog& seen, Reply reply,
                                              const std::string& typed = "") {
  // `seen` is filled while the dialog is open and must outlive the answer.
  return std::make_unique<ModalAnswer>(testing_support::FileDialogReply(seen, reply, typed));
}

class FileDialogs : public ::testing::Test {
 protected:
  // Hands the new dialog to the form, which owns it from then on; the reference stays good for the
  // whole test.
  template <class T>
  T& Make() {
    return static_cast<T&>(form_.Adopt(std::make_unique<T>(&form_)));
  }

  vcl::TForm form_{nullptr};
  ScratchDir dir_;
};

// Confirming a file that does not exist must succeed, so opening it is where a missing file shows
// up.
TEST_F(FileDialogs, OpenShowsItsSettingsAndAcceptsATypedNameOfAMissingFile) {
  auto& dialog = Make<vcl::TOpenDialog>();
  dialog.SetTitle("Open BMP File...");
  dialog.SetFilter("BMP File (*.bmp)|*.bmp");
  dialog.SetDefaultExt("*.bmp");
  dialog.SetInitialDir(".");
  const std::string missing = (dir_ / "missing.bmp").string();
  SeenDialog seen;
  const auto answer = AnswerFileDialog(seen, Reply::Confirm, missing);
  EXPECT_TRUE(dialog.Execute());
  EXPECT_FALSE(answer->ClosedByForce());
  EXPECT_EQ(dialog.FileName(), missing);
  EXPECT_EQ(seen.title, "Open BMP File...");
  EXPECT_EQ(seen.filters, QStringList{"BMP File (*.bmp)"});
  // The relative folder "." reaches the dialog as the full path of the current directory.
  EXPECT_EQ(seen.directory, QDir::currentPath());
  EXPECT_FALSE(seen.save);
  EXPECT_FALSE(seen.native);
}

// One dialog object is run twice, because the choice is remembered in the object.
TEST_F(FileDialogs, ProposeTheNameLastChosenAndKeepItWhenCancelled) {
  auto& dialog = Make<vcl::TOpenDialog>();
  dialog.SetInitialDir(".");
  const std::string chosen = (dir_ / "first.bmp").string();
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // dialog looks for it.
  std::ofstream(chosen) << "x";
  SeenDialog first;
  const auto firstAnswer = AnswerFileDialog(first, Reply::Confirm, chosen);
  ASSERT_TRUE(dialog.Execute());

  SeenDialog second;
  const auto secondAnswer = AnswerFileDialog(second, Reply::Cancel);
  EXPECT_FALSE(dialog.Execute());
  EXPECT_FALSE(secondAnswer->ClosedByForce());
  // The folder of the last choice wins over the initial folder ".", which is still set.
  EXPECT_EQ(second.directory.toStdString(), dir_.path().string());
  EXPECT_EQ(second.proposed, "first.bmp");
  EXPECT_EQ(dialog.FileName(), chosen);
}

// The extension is given as a pattern; only "bmp" is added, making "picture" into "picture.bmp".
TEST_F(FileDialogs, OpenAddsTheDefaultExtensionToANameTypedWithout) {
  auto& dialog = Make<vcl::TOpenDialog>();
  dialog.SetDefaultExt("*.bmp");
  SeenDialog seen;
  const auto answer = AnswerFileDialog(seen, Reply::Confirm, (dir_ / "picture").string());
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), (dir_ / "picture.bmp").string());
}

TEST_F(FileDialogs, SaveReplacesAnExistingFileWithoutAQuestionAndAddsNoExtension) {
  auto& dialog = Make<vcl::TSaveDialog>();
  const std::string existing = (dir_ / "listing.txt").string();
  std::ofstream(existing) << "old";
  for (const std::string& typed : {existing, (dir_ / "listing").string()}) {
    SeenDialog seen;
    const auto answer = AnswerFileDialog(seen, Reply::Confirm, typed);
    EXPECT_TRUE(dialog.Execute()) << typed;
    // A question about overwriting would leave the dialog waiting until it is closed by force.
    EXPECT_FALSE(answer->ClosedByForce()) << "a question kept the dialog open";
    EXPECT_EQ(dialog.FileName(), typed);
    EXPECT_EQ(seen.title, "Save As");
    EXPECT_TRUE(seen.save);
  }
}

}  // namespace
}  // namespace vcl_test
