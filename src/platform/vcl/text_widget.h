// The text widget behind labels and static texts. It takes the mouse presses that land on
// it, as a control does, so they never reach the form beneath.
#pragma once

#include <QLabel>
#include <QMouseEvent>
#include <functional>

namespace vcl {

class TextWidget : public QLabel {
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
