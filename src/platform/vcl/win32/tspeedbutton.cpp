#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/control_factory.h"
#include "platform/vcl/win32/control_impl.h"

namespace vcl {

namespace {

// A push-like button: raised while up, pressed in while Down. The library keeps its state,
// so that a group's rules decide what a click does.
struct SpeedButtonImpl : TControl::Impl {
  explicit SpeedButtonImpl(TWinControl* parent)
      : Impl(parent, L"BUTTON", BS_CHECKBOX | BS_PUSHLIKE) {}

  void Command(WORD code) override {
    if (code == BN_CLICKED) SpeedButtonClicked();
  }
  void ApplyDown() override {
    SendMessageW(window, BM_SETCHECK, state.down ? BST_CHECKED : BST_UNCHECKED, 0);
  }
};

}  // namespace

std::unique_ptr<ControlHooks> NewSpeedButton(TWinControl* parent) {
  return std::make_unique<SpeedButtonImpl>(parent);
}

}  // namespace vcl
