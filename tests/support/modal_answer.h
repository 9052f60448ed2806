#pragma once

#include <QApplication>
#include <QDialog>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace testing_support {

// What the test does with one modal window (press a key, type a name).
using Answer = std::function<void(QWidget&)>;

// Answers the next modal windows (message boxes, file dialogs) the code under
// test opens, in order, one answer each: a timer looks for them while the
// code waits in the window's modal loop. If a modal window is still open two
// seconds after the last answer (the answered one, or another that no answer
// is left for), it is closed, so that a wrong answer or an unexpected window
// fails the test rather than hanging it.
class ModalAnswer {
 public:
  explicit ModalAnswer(Answer answer) : ModalAnswer(std::vector<Answer>{std::move(answer)}) {}
  explicit ModalAnswer(std::vector<Answer> answers) : answers_(std::move(answers)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }

  // Every answer has been given.
  bool Answered() const { return given_ == answers_.size(); }
  // How many modal windows have been answered.
  std::size_t Given() const { return given_; }
  // A modal window was still open long after the last answer and was closed.
  bool ClosedByForce() const { return closedByForce_; }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    // A window not answered yet: the last answered one is gone (a closed box
    // may be followed by another at the same address) or is not this one.
    const bool fresh = lastAnswered_ == nullptr || lastAnswered_ != modal;
    if (fresh && given_ < answers_.size()) {
      lastAnswered_ = modal;
      ticksSinceAnswer_ = 0;
      // Answered from the event queue rather than from this timer: an answer
      // that opens another modal window waits in it, and the timer must go on
      // firing meanwhile.
      QMetaObject::invokeMethod(
          &timer_,
          [answer = answers_[given_], target = QPointer<QWidget>(modal)] {
            if (target != nullptr) answer(*target);
          },
          Qt::QueuedConnection);
      ++given_;
      return;
    }
    if (++ticksSinceAnswer_ <= 200) return;
    closedByForce_ = true;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
  }

  std::vector<Answer> answers_;
  QTimer timer_;
  std::size_t given_ = 0;
  QPointer<QWidget> lastAnswered_;
  bool closedByForce_ = false;
  int ticksSinceAnswer_ = 0;
};

}  // namespace testing_support
