#include <gtest/gtest.h>

#include <QtGlobal>

#include "vcl/forms/application.h"

// Widget tests run inside the program's application object, as the window
// does. Without a display they use Qt's offscreen platform (CTest sets it;
// this covers running a test program by hand and listing its tests).
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  vcl::TApplication application(argc, argv);
  application.Initialize();
  return RUN_ALL_TESTS();
}
