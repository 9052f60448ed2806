#pragma once

#include <QApplication>
#include <QDialog>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace testing_support {

// Answers the next modal window (message box, file dialog) the code under
// test opens: a timer looks for it while the code waits in the window's
// modal loop and hands it to `answer`. If a modal window is still open two
// seconds after the answer (the answered one, or another it opened), it is
// closed, so that a wrong answer fails the test rather than hanging it.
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
    if (modal == nullptr) return;
    if (!answered_) {
      answered_ = true;
      // Answered from the event queue rather than from this timer: an answer
      // that opens another modal window waits in it, and the timer must go on
      // firing meanwhile.
      QMetaObject::invokeMethod(
          &timer_,
          [this, target = QPointer<QWidget>(modal)] {
            if (target != nullptr) answer_(*target);
          },
          Qt::QueuedConnection);
      return;
    }
    // Still a modal window after the answer: the answered one, or another
    // that it opened.
    if (++ticksSinceAnswer_ <= 200) return;
    closedByForce_ = true;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
  }

  std::function<void(QWidget&)> answer_;
  QTimer timer_;
  bool answered_ = false;
  bool closedByForce_ = false;
  int ticksSinceAnswer_ = 0;
};

}  // namespace testing_support
