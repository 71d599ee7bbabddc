#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/control_factory.h"
#include "platform/vcl/win32/control_impl.h"

namespace vcl {

namespace {

struct ButtonImpl : TControl::Impl {
  explicit ButtonImpl(TWinControl* parent) : Impl(parent, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP) {}

  void Command(WORD code) override {
    if (code == BN_CLICKED) ButtonClicked();
  }
  // Enter presses the form's OK button and Escape its Cancel button: the dialog manager
  // finds them by these numbers.
  void ApplyModalResult() override {
    const TModalResult result = state.modalResult;
    const LONG_PTR id = result == mrOk ? IDOK : result == mrCancel ? IDCANCEL : 0;
    SetWindowLongPtrW(window, GWLP_ID, id);
  }
};

}  // namespace

std::unique_ptr<ControlHooks> NewButton(TWinControl* parent) {
  return std::make_unique<ButtonImpl>(parent);
}

}  // namespace vcl
