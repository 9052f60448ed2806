#pragma once

#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <memory>

#include "window/uMain.h"

namespace window_test {

// The main window, built from its form description and shown.
class ShownForm : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TForm1>(nullptr);
    form_->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_->Widget()));
  }

  TForm1& Form() { return *form_; }

  // Drops the File, Image or Help menu down with a click on the menu bar.
  QMenu* DropDown(vcl::TMenuItem& menu) {
    QMenuBar* bar = Form().MainMenu1->MenuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu.MenuAction()).center());
    return menu.SubMenu();
  }

 private:
  std::unique_ptr<TForm1> form_;
};

}  // namespace window_test
