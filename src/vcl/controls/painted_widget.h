#pragma once

#include <QWidget>
#include <functional>

class QPainter;

namespace vcl {

// A widget whose picture a component draws: the component hands over its
// paint function, so component code needs no widget class of its own.
class PaintedWidget : public QWidget {
 public:
  using PaintFunction = std::function<void(QPainter&)>;

  explicit PaintedWidget(QWidget* parent) : QWidget(parent) {}

  void SetPaint(PaintFunction paint) { paint_ = std::move(paint); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PaintFunction paint_;
};

}  // namespace vcl
