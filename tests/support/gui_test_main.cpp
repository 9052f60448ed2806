#include <gtest/gtest.h>

#include <QtGlobal>

#include "vcl/forms/application.h"

// Widget tests run inside the program's application object, as the window
// does. Without a display they use Qt's offscreen platform with the screen
// CTest gives them (set here too for a test program run by hand and for
// listing its tests).
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", BMPCONV_OFFSCREEN_PLATFORM);
  vcl::TApplication application(argc, argv);
  application.Initialize();
  return RUN_ALL_TESTS();
}
