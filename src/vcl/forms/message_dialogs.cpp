#include "vcl/forms/message_dialogs.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

#include "vcl/forms/application.h"

namespace vcl {

namespace {

// Moves itself to the middle of the screen once it has taken its size,
// which QMessageBox settles only as it is shown.
class CentredMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    const QScreen* screen =
        this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->geometry().center());
    move(frame.topLeft());
  }
};

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

void ShowMessageBox(const std::string& caption, const std::string& message, MessageIcon icon) {
  // Lines may end in CR LF, as in the window's own texts; the screen wants LF.
  QString text = QString::fromLocal8Bit(message);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  CentredMessageBox box(ToQtIcon(icon), QString::fromLocal8Bit(caption), text, QMessageBox::Ok,
                        DialogParent());
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
}

void MessageDlg(const std::string& message, TMsgDlgType type, TMsgDlgBtn) {
  switch (type) {
    case TMsgDlgType::mtWarning: ShowMessageBox("Warning", message, MessageIcon::Warning); return;
    case TMsgDlgType::mtInformation:
      ShowMessageBox("Information", message, MessageIcon::Information);
      return;
  }
}

void ShowMessage(const std::string& message) {
  ShowMessageBox(Application != nullptr ? Application->Title() : std::string(), message,
                 MessageIcon::None);
}

}  // namespace vcl
