// The toolkit window behind a TForm: turns the toolkit's events into the form's events and
// delivers the window messages posted to the form.
#pragma once

#include <QEvent>
#include <QWidget>

#include "platform/vcl/tform.h"

namespace vcl {

// A window message on its way to the GUI thread.
class WindowMessageEvent : public QEvent {
 public:
  static QEvent::Type EventType();
  explicit WindowMessageEvent(const TMessage& message);
  const TMessage& Message() const { return message_; }

 private:
  TMessage message_;
};

class FormWidget : public QWidget {
 public:
  FormWidget(TForm& form, Qt::WindowFlags flags);
  static FormWidget& Of(const TForm& form);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TForm& form_;
  bool leftPressed_ = false;
};

}  // namespace vcl
