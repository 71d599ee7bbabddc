#include "platform/vcl/tspeedbutton.h"

#include <QMouseEvent>
#include <QToolButton>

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
    QObject::connect(&Button(), &QToolButton::clicked, &Button(), [this](bool checked) {
      // Outside an all-up group a click on a down button leaves it down.
      if (groupIndex != 0 && !allowAllUp && !checked) Button().setChecked(true);
      Clicked();
    });
  }
  QToolButton& Button() { return static_cast<QToolButton&>(*widget); }

  std::string caption;
  int groupIndex = 0;
  bool allowAllUp = false;
};

SpeedButtonImpl& Of(TControl::Impl& impl) { return static_cast<SpeedButtonImpl&>(impl); }

}  // namespace

TSpeedButton::TSpeedButton(TWinControl* parent)
    : TControl(std::make_unique<SpeedButtonImpl>(parent)) {}

std::string TSpeedButton::Caption() const { return Of(Base()).caption; }

void TSpeedButton::SetCaption(const std::string& caption) {
  SpeedButtonImpl& impl = Of(Base());
  if (caption == impl.caption) return;
  impl.caption = caption;
  impl.Button().setText(QString::fromStdString(caption));
}

int TSpeedButton::GroupIndex() const { return Of(Base()).groupIndex; }

void TSpeedButton::SetGroupIndex(int groupIndex) {
  SpeedButtonImpl& impl = Of(Base());
  if (groupIndex == impl.groupIndex) return;
  impl.groupIndex = groupIndex;
  impl.Button().setCheckable(groupIndex != 0);
}

bool TSpeedButton::AllowAllUp() const { return Of(Base()).allowAllUp; }

void TSpeedButton::SetAllowAllUp(bool allowAllUp) { Of(Base()).allowAllUp = allowAllUp; }

bool TSpeedButton::Down() const { return Of(Base()).Button().isChecked(); }

void TSpeedButton::SetDown(bool down) {
  SpeedButtonImpl& impl = Of(Base());
  // Only a button in a group can stay down.
  if (impl.groupIndex == 0 || down == Down()) return;
  impl.Button().setChecked(down);
}

}  // namespace vcl
