// The frame widget behind panels: it takes the presses that land on it and reports a left
// click, so a colour swatch can be clicked.
#pragma once

#include <QFrame>
#include <QMouseEvent>
#include <functional>

namespace vcl {

class ClickFrame : public QFrame {
 public:
  std::function<void()> clicked;

 protected:
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        clicked) {
      clicked();
    }
  }
};

}  // namespace vcl
