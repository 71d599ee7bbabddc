#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/control_factory.h"
#include "platform/vcl/win32/control_impl.h"

namespace vcl {

namespace {

// Enabled or not, the box shows its own colour (the cycle paints it red for bad input).
struct EditImpl : TControl::Impl {
  explicit EditImpl(TWinControl* parent)
      : Impl(parent, L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE) {
    state.colorSet = true;
  }

  std::string CurrentText() const override { return win32::WindowText(window); }
  void ApplyReadOnly() override {
    SendMessageW(window, EM_SETREADONLY, state.readOnly ? TRUE : FALSE, 0);
  }
  void ApplyPasswordChar() override {
    // The same as ES_PASSWORD, set or cleared on the live box.
    SendMessageW(window, EM_SETPASSWORDCHAR,
                 static_cast<WPARAM>(static_cast<unsigned char>(state.passwordChar)), 0);
    InvalidateRect(window, nullptr, TRUE);
  }
};

}  // namespace

std::unique_ptr<ControlHooks> NewEdit(TWinControl* parent) {
  return std::make_unique<EditImpl>(parent);
}

}  // namespace vcl
