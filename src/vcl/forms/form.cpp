#include "vcl/forms/form.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QUrl>
#include <QWindow>
#include <algorithm>

#include "vcl/base/event_guard.h"
#include "vcl/components/property_table.h"
#include "vcl/description/form_description.h"
#include "vcl/forms/screen_fit.h"
#include "vcl/menus/menus.h"

namespace vcl {

namespace {

// The local files among what a drag brings, by their names on disk.
std::vector<std::string> LocalFiles(const QMimeData* data) {
  std::vector<std::string> files;
  if (data == nullptr || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) files.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
  }
  return files;
}

}  // namespace

// The top-level window. Its outer size counts the frame the window manager
// adds, known only once the window is shown; the window takes its size again
// as soon as the frame is known.
class TForm::Window : public QMainWindow {
 public:
  explicit Window(TForm& form) : form_(form) {}

 protected:
  bool event(QEvent* event) override {
    const bool handled = QMainWindow::event(event);
    const QEvent::Type type = event->type();
    if (!frameKnown_ && (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) &&
        windowHandle() != nullptr && !windowHandle()->frameMargins().isNull()) {
      frameKnown_ = true;
      form_.ApplyBounds();
    }
    return handled;
  }

  void dragEnterEvent(QDragEnterEvent* event) override {
    if (form_.onDropFiles_ && !LocalFiles(event->mimeData()).empty()) {
      event->acceptProposedAction();
    }
  }

  void dropEvent(QDropEvent* event) override {
    const std::vector<std::string> files = LocalFiles(event->mimeData());
    if (!form_.onDropFiles_ || files.empty()) return;
    event->acceptProposedAction();
    // The drag's source waits for the answer to the drop: what the files
    // open (a message box) comes after it.
    QMetaObject::invokeMethod(
        this, [this, files] { GuardEvent([this, &files] { form_.onDropFiles_(files); }); },
        Qt::QueuedConnection);
  }

 private:
  TForm& form_;
  bool frameKnown_ = false;
};

// The client area below the menu bar: arranges the form's controls whenever
// its size changes.
class TForm::Client : public QWidget {
 public:
  Client(TForm& form, QWidget* parent) : QWidget(parent), form_(form) {}

 protected:
  void resizeEvent(QResizeEvent*) override { form_.AlignControls(); }

 private:
  TForm& form_;
};

TForm::TForm(TComponent* owner)
    : TWinControl(owner, new Window(*this), Background::Filled, clBtnFace) {
  static_cast<QMainWindow*>(Widget())->setCentralWidget(new Client(*this, Widget()));
}

TForm::~TForm() {
  // The components go while the window they live in still exists.
  DestroyComponents();
}

const ComponentProperties& TForm::Properties() const {
  static const ComponentProperties table(
      TWinControl::Table(), {
                                {"Caption", Setter(&TForm::SetCaption)},
                                {"Menu", ReferenceSetter(&TForm::SetMenu, "TMainMenu")},
                                {"OnCreate", EventSetter(&TForm::SetOnCreate)},
                            });
  return table;
}

void TForm::InitForm(const QString& resource, const FormBindings& bindings) {
  QFile file(resource);
  if (!file.open(QIODevice::ReadOnly)) {
    throw EFormDescriptionError("The form description " + resource.toStdString() +
                                " cannot be read");
  }
  const QByteArray text = file.readAll();
  BuildForm(*this, bindings,
            std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
            QFileInfo(resource).fileName().toStdString());
  if (onCreate_) onCreate_(this);
}

QWidget* TForm::ClientWidget() const {
  return static_cast<QMainWindow*>(Widget())->centralWidget();
}

QSize TForm::ClientSize() const { return ClientWidget()->size(); }

void TForm::SetCaption(const std::string& caption) {
  caption_ = caption;
  Widget()->setWindowTitle(QString::fromLocal8Bit(caption_));
}

void TForm::SetOnDropFiles(TDropFilesEvent handler) {
  onDropFiles_ = std::move(handler);
  Widget()->setAcceptDrops(static_cast<bool>(onDropFiles_));
}

void TForm::SetMenu(TMainMenu* menu) {
  menu_ = menu;
  static_cast<QMainWindow*>(Widget())->setMenuBar(menu->MenuBar());
  menu->MenuBar()->show();
}

bool TForm::InsertChild(TComponent& child) {
  if (TWinControl::InsertChild(child)) return true;
  // Components without a place on the form (dialogs, menus, action lists)
  // belong to it directly; menu entries and actions need their container.
  return dynamic_cast<TMenuItem*>(&child) == nullptr && dynamic_cast<TAction*>(&child) == nullptr;
}

void TForm::Loaded() {
  // The client area's size follows from the menu bar's height.
  Widget()->layout()->activate();
  TWinControl::Loaded();
  OrderTabStops();
}

void TForm::ApplyBounds() {
  QWidget* window = Widget();
  const QMargins frame =
      window->windowHandle() != nullptr ? window->windowHandle()->frameMargins() : QMargins();
  QRect outer = BoundsRect();
  const QScreen* screen = QGuiApplication::screenAt(outer.center());
  if (screen == nullptr) screen = window->screen();
  if (screen != nullptr) outer = FitIntoArea(outer, screen->availableGeometry());
  window->move(outer.topLeft());
  window->resize(std::max(0, outer.width() - frame.left() - frame.right()),
                 std::max(0, outer.height() - frame.top() - frame.bottom()));
}

void TForm::ApplyFont() {
  // The form's font is its controls'; the menu bar keeps the menus' font.
  ClientWidget()->setFont(ToQFont(Font()));
}

namespace {

// The widgets that take the keyboard, in the order Tab visits them: by tab
// order among the controls of one parent, each container's own before the
// next control.
void CollectTabStops(const TWinControl& parent, std::vector<QWidget*>& stops) {
  std::vector<TWinControl*> ordered;
  for (TControl* control : parent.Controls()) {
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) ordered.push_back(windowed);
  }
  std::stable_sort(ordered.begin(), ordered.end(), [](const TWinControl* a, const TWinControl* b) {
    return a->TabOrder() < b->TabOrder();
  });
  for (TWinControl* control : ordered) {
    if ((control->Widget()->focusPolicy() & Qt::TabFocus) != 0) stops.push_back(control->Widget());
    CollectTabStops(*control, stops);
  }
}

}  // namespace

void TForm::OrderTabStops() {
  std::vector<QWidget*> stops;
  CollectTabStops(*this, stops);
  for (std::size_t i = 1; i < stops.size(); ++i) QWidget::setTabOrder(stops[i - 1], stops[i]);
  firstTabStop_ = stops.empty() ? nullptr : stops.front();
}

void TForm::Show() {
  Widget()->show();
  if (firstTabStop_ != nullptr) firstTabStop_->setFocus();
}

void TForm::Close() { Widget()->close(); }

}  // namespace vcl
