// A widget that takes the mouse presses landing on it, as a control does, so they never
// reach the form beneath, and reports a left click released inside it.
#pragma once

#include <QMouseEvent>
#include <functional>

namespace vcl {

template <typename Widget>
class Clickable : public Widget {
 public:
  std::function<void()> clicked;

 protected:
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    event->accept();
    if (event->button() == Qt::LeftButton && this->rect().contains(event->position().toPoint()) &&
        clicked) {
      clicked();
    }
  }
};

}  // namespace vcl
