#include <QCheckBox>
#include <QRadioButton>

#include "platform/vcl/control_factory.h"
#include "platform/vcl/qt/control_impl.h"

namespace vcl {

namespace {

// A check box or radio button. The toolkit ticks the mark on the user's click (and clears
// the other radio buttons on the parent); the state follows it.
struct CheckControlImpl : TControl::Impl {
  CheckControlImpl(TWinControl* parent, QAbstractButton* button)
      : Impl(parent, button, QPalette::Window, QPalette::WindowText) {
    QObject::connect(button, &QAbstractButton::toggled, button,
                     [this](bool checked) { state.checked = checked; });
    QObject::connect(button, &QAbstractButton::clicked, button, [this] { Clicked(); });
  }
  QAbstractButton& Button() { return static_cast<QAbstractButton&>(*widget); }

  void ApplyText(const std::string& text) override {
    Button().setText(QString::fromStdString(text));
  }
  void ApplyChecked() override {
    Button().setChecked(state.checked);
    // The toolkit keeps the one checked radio button of a group checked.
    state.checked = Button().isChecked();
  }
  // taLeftJustify puts the caption left of the mark.
  void ApplyAlignment() override {
    Button().setLayoutDirection(state.alignment == taLeftJustify ? Qt::RightToLeft
                                                                 : Qt::LeftToRight);
  }
};

}  // namespace

std::unique_ptr<ControlHooks> NewCheckBox(TWinControl* parent) {
  return std::make_unique<CheckControlImpl>(parent, new QCheckBox);
}

std::unique_ptr<ControlHooks> NewRadioButton(TWinControl* parent) {
  return std::make_unique<CheckControlImpl>(parent, new QRadioButton);
}

}  // namespace vcl
