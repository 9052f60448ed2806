#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTest>
#include <string>

#include "support/modal_answer.h"

namespace testing_support {

// What a file dialog showed when it was answered.
struct SeenDialog {
  QString title;
  QStringList filters;
  QString directory;
  QString proposed;  // the name in the name box
  bool save = false;
  bool native = true;
};

enum class Reply { Confirm, Cancel };

// Answers a file dialog as a user would: notes what it shows, then types
// `typed` into its name box and presses Enter, or presses Esc.
inline Answer FileDialogReply(SeenDialog& seen, Reply reply, const std::string& typed = "") {
  return [&seen, reply, typed](QWidget& widget) {
    auto* dialog = qobject_cast<QFileDialog*>(&widget);
    ASSERT_NE(dialog, nullptr) << "expected a file dialog, got a "
                               << widget.metaObject()->className();
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    seen.title = dialog->windowTitle();
    seen.filters = dialog->nameFilters();
    seen.directory = dialog->directory().absolutePath();
    seen.proposed = name->text();
    seen.save = dialog->acceptMode() == QFileDialog::AcceptSave;
    seen.native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
    if (reply == Reply::Cancel) {
      QTest::keyClick(name, Qt::Key_Escape);
      return;
    }
    // Typing goes to the name box, which has the keyboard.
    QApplication::setActiveWindow(dialog);
    name->setFocus();
    name->clear();
    QTest::keyClicks(name, QString::fromLocal8Bit(typed));
    QTest::keyClick(name, Qt::Key_Return);
  };
}

}  // namespace testing_support
