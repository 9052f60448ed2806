#include <QApplication>
#include <QIcon>

#include "vcl/forms/application.h"
#include "window/uMain.h"

int main(int argc, char* argv[]) {
  vcl::TApplication application(argc, argv);
  // The desktop entry's name lets a Wayland desktop match the window to its
  // entry; the icon is the entry's, in both of its drawn sizes.
  QApplication::setDesktopFileName(QStringLiteral(BMPCONV_APP_ID));
  QIcon icon;
  icon.addFile(QStringLiteral(":/icons/48.png"));
  icon.addFile(QStringLiteral(":/icons/256.png"));
  QApplication::setWindowIcon(icon);
  try {
    vcl::Application->Initialize();
    vcl::Application->CreateForm(Form1);
    vcl::Application->Run();
  } catch (const vcl::Exception& error) {
    vcl::Application->ShowException(error);
    return 1;
  } catch (...) {
    vcl::Application->HandleException(std::current_exception());
    return 1;
  }
  return 0;
}
