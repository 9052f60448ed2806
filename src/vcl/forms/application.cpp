/*
 * Runs the program's life cycle: the constructor publishes the global Application pointer and
 * installs the handler for escaped exceptions, Run shows the main form and enters Qt's event loop,
 * and the destructor undoes the setup. Exceptions reach HandleException, which turns them into an
 * error box or silence. The free functions shape titles and messages and find a parent for
 * dialogs.
 */
#include "vcl/forms/application.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QStyleFactory>
#include <new>

#include "vcl/base/event_guard.h"
#include "vcl/forms/form.h"
#include "vcl/forms/message_dialogs.h"

namespace vcl {

TApplication* Application = nullptr;

namespace {

// The menus' font: the 9 point face of the desktop the forms were made for.
constexpr int kMenuFontPixels = 12;

}  // namespace

// The title is read after qt_ is constructed, because applicationFilePath needs the Qt application
// object; the member order in the class keeps it so.
TApplication::TApplication(int& argc, char** argv)
    : TComponent(nullptr),
      qt_(argc, argv),
      title_(TitleFromExecutablePath(
          QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString())) {
  Application = this;
  SetEventExceptionHandler([this](std::exception_ptr error) { HandleException(error); });
}

TApplication::~TApplication() {
  // The forms' windows go before the Qt application object they need.
  DestroyComponents();
  // The handler captured this object, so it must not outlive it.
  SetEventExceptionHandler(nullptr);
  Application = nullptr;
}

void TApplication::Initialize() {
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QFont font(QString::fromUtf8(InstalledFamily("Arial").data()));
  font.setPixelSize(kMenuFontPixels);
  QApplication::setFont(font);
}

void TApplication::Run() {
  // With no form created there is nothing to close, so the event loop is not entered.
  if (mainForm_ == nullptr) return;
  mainForm_->Show();
  QApplication::exec();
}

void TApplication::ShowException(const Exception& error) const {
  ShowMessageBox(title_, WithFullStop(error.Message()), MessageIcon::Error);
}

void TApplication::HandleException(std::exception_ptr error) const {
  try {
    // Rethrowing lets the handlers sort the error by type. They are tried in order, so bad_alloc
    // has to stand before its base std::exception.
    std::rethrow_exception(error);
  } catch (const EAbort&) {
  } catch (const Exception& exception) {
    ShowException(exception);
  } catch (const std::bad_alloc&) {
    ShowException(Exception("Out of memory"));
  } catch (const std::exception& exception) {
    ShowException(Exception(exception.what()));
  } catch (...) {
    ShowException(Exception(""));
  }
}

std::string TitleFromExecutablePath(std::string_view path) {
  const QString fileName =
      QFileInfo(QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size())))
          .fileName();
  // Without a dot indexOf gives -1, and left(-1) returns the whole name. A name that starts with a
  // dot leaves an empty stem.
  const QString stem = fileName.left(fileName.indexOf(QLatin1Char('.')));
  if (stem.isEmpty()) return std::string();
  // The first letter stays as it is; it may take two UTF-16 units.
  const qsizetype first = stem.size() > 1 && stem.at(0).isHighSurrogate() ? 2 : 1;
  const QString title = stem.left(first) + stem.mid(first).toLower();
  return title.toLocal8Bit().toStdString();
}

std::string WithFullStop(std::string_view message) {
  std::string result(message);
  // "Done" becomes "Done.", while "Stop!" stays as it is, since ! sorts below the full stop. The
  // unsigned cast makes bytes above 127 count as high, so they get one too.
  if (!result.empty() && static_cast<unsigned char>(result.back()) > '.') result += '.';
  return result;
}

QWidget* DialogParent() {
  if (Application == nullptr || Application->MainForm() == nullptr) return nullptr;
  return Application->MainForm()->Widget();
}

}  // namespace vcl
