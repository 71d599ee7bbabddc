#include <QMouseEvent>
#include <QToolButton>

#include "platform/vcl/control_factory.h"
#include "platform/vcl/qt/control_impl.h"

namespace vcl {

namespace {

// Every press on the button is the button's, as on any control: only the left button works
// it, and no other reaches the form beneath (where a right press opens the settings).
class SpeedButtonWidget : public QToolButton {
 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) {
      QToolButton::mousePressEvent(event);
    } else {
      event->accept();
    }
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) {
      QToolButton::mouseReleaseEvent(event);
    } else {
      event->accept();
    }
  }
};

struct SpeedButtonImpl : TControl::Impl {
  explicit SpeedButtonImpl(TWinControl* parent)
      : Impl(parent, new SpeedButtonWidget, QPalette::Button, QPalette::ButtonText) {
    // Raised while up and pressed while down, as a speed button looks: a flat one would show
    // its edge only under the pointer, and read as a label.
    Button().setAutoRaise(false);
    // The toolkit has toggled a checkable button by now; the click's rule sets it again.
    QObject::connect(&Button(), &QToolButton::clicked, &Button(), [this] { SpeedButtonClicked(); });
  }
  QToolButton& Button() { return static_cast<QToolButton&>(*widget); }

  void ApplyText(const std::string& text) override {
    Button().setText(QString::fromStdString(text));
  }
  void ApplyGroupIndex() override { Button().setCheckable(state.groupIndex != 0); }
  void ApplyDown() override { Button().setChecked(state.down); }
};

}  // namespace

std::unique_ptr<ControlHooks> NewSpeedButton(TWinControl* parent) {
  return std::make_unique<SpeedButtonImpl>(parent);
}

}  // namespace vcl
