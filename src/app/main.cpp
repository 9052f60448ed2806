#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/held_messages.h"
#include "vcl/base/event_guard.h"
#include "vcl/forms/application.h"
#include "window/uMain.h"

namespace {

std::vector<std::string> ArgumentsAfterName(int argc, char* argv[]) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

// The file's name as the open dialog gives a chosen one: absolute and clean,
// so that the listing names it as bmp2hex does.
std::string AbsoluteName(const std::string& file) {
  const QString name = QFile::decodeName(QByteArray::fromStdString(file));
  return QFile::encodeName(QDir::cleanPath(QFileInfo(name).absoluteFilePath())).toStdString();
}

void Print(std::FILE* stream, const std::string& text) {
  std::fputs(text.c_str(), stream);
  std::fflush(stream);
}

}  // namespace

int main(int argc, char* argv[]) {
  // Help and the version need no display, so they come before Qt's set-up.
  switch (app::ReadCommandLine(ArgumentsAfterName(argc, argv)).request) {
    case app::CommandLine::Request::Help: Print(stdout, app::UsageText()); return 0;
    case app::CommandLine::Request::Version:
      Print(stdout, app::VersionText(BMPCONV_VERSION));
      return 0;
    default: break;
  }
  std::optional<app::HeldMessages> held(
      std::in_place,
      app::NoDisplayLine(std::getenv("DISPLAY"), qgetenv("QT_QPA_PLATFORM").toStdString()));
  vcl::TApplication application(argc, argv);
  held.reset();
  // Qt has taken its own options out of the line by now.
  const app::CommandLine line = app::ReadCommandLine(ArgumentsAfterName(argc, argv));
  if (line.request == app::CommandLine::Request::UsageError) {
    Print(stderr, "bmpconverter: " + line.error + "\n");
    return 2;
  }
  if (line.files.size() > 1) {
    Print(stderr, "bmpconverter: " + std::to_string(line.files.size()) +
                      " files named; only the first, " + line.files.front() + ", opens\n");
  }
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
    if (!line.files.empty()) {
      // Opened once the window shows, so that a failure's box stands over it
      // as File, Open...'s would.
      const std::string picture = AbsoluteName(line.files.front());
      QTimer::singleShot(
          0, [picture] { vcl::GuardEvent([&picture] { Form1->OpenPicture(picture); }); });
    }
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
