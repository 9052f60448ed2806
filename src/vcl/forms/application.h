#pragma once

#include <QApplication>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "vcl/base/sysutils.h"
#include "vcl/components/classes.h"

namespace vcl {

class TForm;

// The program's application object: it owns the forms, runs the event
// loop, and shows the errors that escape the event handlers. One exists at a
// time; `Application` points to it.
class TApplication : public TComponent {
 public:
  // `argc` must stay valid for the object's life, as Qt keeps it.
  TApplication(int& argc, char** argv);
  ~TApplication() override;

  // Sets up the look shared by every window: Qt's Fusion style and the
  // menus' font.
  void Initialize();

  // Creates a form of class F, owned by the application, and stores it in
  // `reference`. The first form created becomes the main form.
  template <class F>
  void CreateForm(F*& reference) {
    auto form = std::make_unique<F>(this);
    reference = form.get();
    if (mainForm_ == nullptr) mainForm_ = form.get();
    Adopt(std::move(form));
  }

  // Shows the main form and runs the event loop until it is closed.
  void Run();

  TForm* MainForm() const { return mainForm_; }
  // The executable's name, as TitleFromExecutablePath gives it.
  const std::string& Title() const { return title_; }

  // The standard error box: the application's title as caption, the error
  // icon, the message with a full stop as WithFullStop adds it.
  void ShowException(const Exception& error) const;
  // The default handler for an exception that escaped an event handler:
  // silent for EAbort; a thrown object that is not an Exception is shown
  // with an empty message.
  void HandleException(std::exception_ptr error) const;

 private:
  QApplication qt_;
  std::string title_;
  TForm* mainForm_ = nullptr;
};

extern TApplication* Application;

// The title an application takes from its executable's path: the file name
// without its folder, cut at its first dot, its first letter as it is and
// every letter after it in lower case ("bmpconverter" gives "bmpconverter",
// "MyTool.v2" gives "Mytool").
std::string TitleFromExecutablePath(std::string_view path);

// `message` with a full stop added when its last character sorts above ".".
std::string WithFullStop(std::string_view message);

// The window dialogs belong to: the main form's, or none before it exists.
QWidget* DialogParent();

}  // namespace vcl
