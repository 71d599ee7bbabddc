/*
 * Puts a QPushButton behind a button control: the toolkit's clicked signal runs ButtonClicked, and
 * the control's text is passed on to the widget. NewButton returns it as ControlHooks, which keeps
 * the toolkit type out of the caller's sight.
 */
#include <QPushButton>

#include "platform/vcl/control_factory.h"
#include "platform/vcl/qt/control_impl.h"

namespace vcl {

namespace {

struct ButtonImpl : TControl::Impl {
  explicit ButtonImpl(TWinControl* parent)
      : Impl(parent, new QPushButton, QPalette::Button, QPalette::ButtonText) {
    QObject::connect(&Button(), &QPushButton::clicked, &Button(), [this] { ButtonClicked(); });
  }
  QPushButton& Button() { return static_cast<QPushButton&>(*widget); }

  void ApplyText(const std::string& text) override {
    Button().setText(QString::fromStdString(text));
  }
};

}  // namespace

std::unique_ptr<ControlHooks> NewButton(TWinControl* parent) {
  return std::make_unique<ButtonImpl>(parent);
}

}  // namespace vcl
