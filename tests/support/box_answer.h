#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QString>
#include <QTest>

#include "support/modal_answer.h"

namespace testing_support {

// What a message box showed when it was answered.
struct SeenBox {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
  bool centred = false;
};

// Notes what the message box shows, then presses `key` on it.
inline Answer PressOnBox(SeenBox& seen, Qt::Key key = Qt::Key_Return) {
  return [&seen, key](QWidget& widget) {
    auto* box = qobject_cast<QMessageBox*>(&widget);
    ASSERT_NE(box, nullptr) << "expected a message box, got a " << widget.metaObject()->className();
    seen.caption = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    seen.buttons = static_cast<int>(box->buttons().size());
    const QScreen* screen =
        box->screen() != nullptr ? box->screen() : QGuiApplication::primaryScreen();
    seen.centred =
        (box->frameGeometry().center() - screen->geometry().center()).manhattanLength() <= 2;
    QTest::keyClick(box, key);
  };
}

}  // namespace testing_support
