#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/tbutton.h"

#include "platform/vcl/tform.h"
#include "platform/vcl/win32/control_impl.h"

namespace vcl {

namespace {

struct ButtonImpl : TControl::Impl {
  explicit ButtonImpl(TWinControl* parent) : Impl(parent, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP) {}

  void Command(WORD code) override {
    if (code != BN_CLICKED) return;
    if (modalResult != mrNone && parentForm != nullptr) parentForm->SetModalResult(modalResult);
    Clicked();
  }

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
  impl.SetText(caption);
}

TModalResult TButton::ModalResult() const { return Of(Base()).modalResult; }

void TButton::SetModalResult(TModalResult result) {
  ButtonImpl& impl = Of(Base());
  impl.modalResult = result;
  // Enter presses the form's OK button and Escape its Cancel button: the dialog manager
  // finds them by these numbers.
  const LONG_PTR id = result == mrOk ? IDOK : result == mrCancel ? IDCANCEL : 0;
  SetWindowLongPtrW(impl.window, GWLP_ID, id);
}

}  // namespace vcl
