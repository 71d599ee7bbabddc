// Counts the paint events one widget receives, to tell a redraw from none.
#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace vcl_test {

class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
  ~PaintCounter() override { widget_->removeEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }

 private:
  QWidget* widget_;
};

}  // namespace vcl_test
