#include "platform/vcl/tbutton.h"

#include <QPushButton>

#include "platform/vcl/qt/control_impl.h"
#include "platform/vcl/tform.h"

namespace vcl {

namespace {

struct ButtonImpl : TControl::Impl {
  explicit ButtonImpl(TWinControl* parent)
      : Impl(parent, new QPushButton, QPalette::Button, QPalette::ButtonText) {
    QObject::connect(&Button(), &QPushButton::clicked, &Button(), [this] {
      if (modalResult != mrNone && parentForm != nullptr) parentForm->SetModalResult(modalResult);
      Clicked();
    });
  }
  QPushButton& Button() { return static_cast<QPushButton&>(*widget); }

  std::string caption;
  TModalResult modalResult = mrNone;
};

ButtonImpl& Of(TControl::Impl& impl) { return static_cast<ButtonImpl&>(impl); }

}  // namespace

TButton::TButton(TWinControl* parent) : TControl(std::make_unique<ButtonImpl>(parent)) {}

std::string TButton::Caption() const { return Of(Base()).caption; }

void TButton::SetCaption(const std::string& caption) {
  ButtonImpl& impl = Of(Base());
  if (caption == impl.caption) return;
  impl.caption = caption;
  impl.Button().setText(QString::fromStdString(caption));
}

TModalResult TButton::ModalResult() const { return Of(Base()).modalResult; }

void TButton::SetModalResult(TModalResult result) { Of(Base()).modalResult = result; }

}  // namespace vcl
