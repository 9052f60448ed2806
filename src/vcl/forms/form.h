#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "vcl/controls/controls.h"
#include "vcl/forms/form_builder.h"

namespace vcl {

class TMainMenu;

// Files dropped on a form, by their local names, in the order they came.
using TDropFilesEvent = std::function<void(const std::vector<std::string>& files)>;

// A window built from a form description: a menu bar over a client area in
// which the form's controls are aligned. Left, Top, Width and Height are the
// window's outer frame, as the desktop shows it; a frame that reaches past
// the free area of its screen (at the program's scale) is shrunk and moved
// to fit it on the screen, the properties staying as laid out.
class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  TMainMenu* Menu() const { return menu_; }
  void SetMenu(TMainMenu* menu);
  void SetOnCreate(TNotifyEvent handler) { onCreate_ = std::move(handler); }
  // With a handler the window takes files dropped on it (a desktop's drag
  // and drop of text/uri-list); only local files are handed on.
  void SetOnDropFiles(TDropFilesEvent handler);

  // Shows the window and gives the keyboard to the first control in the tab
  // order.
  void Show();
  void Close();

  QWidget* HostWidget() const override { return Widget(); }
  QWidget* ClientWidget() const override;
  QSize ClientSize() const override;
  bool InsertChild(TComponent& child) override;
  void Loaded() override;
  const PropertyTable<TComponent>& Properties() const override;

 protected:
  // Reads the form description held in the Qt resource `resource` into this
  // form, binds the fields and handlers of `bindings`, then runs OnCreate.
  // Throws EFormDescriptionError.
  void InitForm(const QString& resource, const FormBindings& bindings);

  void ApplyBounds() override;
  void ApplyFont() override;

 private:
  class Window;
  class Client;

  void OrderTabStops();

  std::string caption_;
  TMainMenu* menu_ = nullptr;
  TNotifyEvent onCreate_;
  TDropFilesEvent onDropFiles_;
  QPointer<QWidget> firstTabStop_;
};

}  // namespace vcl
