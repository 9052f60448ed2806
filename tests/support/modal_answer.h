#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace testing_support {

// Answers the next modal window (message box, file dialog) the code under
// test opens: a timer looks for it while the code waits in the window's
// modal loop and hands it to `answer`. If the window is still open two
// seconds after the answer, it is closed so that a wrong answer fails the
// test rather than hanging it.
class ModalAnswer {
 public:
  explicit ModalAnswer(std::function<void(QWidget&)> answer) : answer_(std::move(answer)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }

  bool Answered() const { return answered_; }
  // The modal window was still open long after the answer and was closed.
  bool ClosedByForce() const { return closedByForce_; }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!answered_) {
      if (modal == nullptr) return;
      answered_ = true;
      answeredWidget_ = modal;
      answer_(*modal);
      return;
    }
    if (answeredWidget_ != nullptr && answeredWidget_->isVisible() && ++ticksSinceAnswer_ > 200) {
      closedByForce_ = true;
      if (auto* dialog = qobject_cast<QDialog*>(answeredWidget_.data())) {
        dialog->reject();
      } else {
        answeredWidget_->close();
      }
    }
  }

  std::function<void(QWidget&)> answer_;
  QTimer timer_;
  bool answered_ = false;
  bool closedByForce_ = false;
  int ticksSinceAnswer_ = 0;
  QPointer<QWidget> answeredWidget_;
};

}  // namespace testing_support
