#include <gtest/gtest.h>

#include <QStringList>
#include <string>

#include "command_fixture.h"

namespace window_test {
namespace {

TEST_F(Commands, AboutShowsTheNameTheCreditAndTheAddressInAnInformationBox) {
  SeenBox box;
  Choose(*Form().About1, {testing_support::PressOnBox(box)});
  EXPECT_EQ(box.caption, "Information");
  EXPECT_EQ(box.icon, QMessageBox::Information);
  EXPECT_EQ(box.buttons, 1);
  EXPECT_TRUE(box.centred);
  // The box shows the three CR LF separated lines on lines of their own.
  const QStringList lines = box.text.split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 3) << box.text.toStdString();
  EXPECT_EQ(lines[0], "Vemro-Bitmap Converter rev1.0");
  EXPECT_EQ(lines[1], " Made by Vemro for personal use only");
  EXPECT_EQ(lines[2], "             www.vemro.example");
  // The same maker and address as the banner.
  const std::string banner = Form().Label1->Caption();
  EXPECT_NE(banner.find(lines[1].trimmed().chopped(5).toStdString()), std::string::npos);
  EXPECT_NE(banner.find(lines[2].trimmed().toStdString()), std::string::npos);
}

}  // namespace
}  // namespace window_test
