#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/tspeedbutton.h"

#include "platform/vcl/win32/control_impl.h"

namespace vcl {

namespace {

// A push-like button: raised while up, pressed in while Down. The library keeps its state,
// so that a group's rules decide what a click does.
struct SpeedButtonImpl : TControl::Impl {
  explicit SpeedButtonImpl(TWinControl* parent)
      : Impl(parent, L"BUTTON", BS_CHECKBOX | BS_PUSHLIKE) {}

  void Command(WORD code) override {
    if (code != BN_CLICKED) return;
    if (groupIndex != 0) {
      // Outside an all-up group a click on a down button leaves it down.
      SetDown(down ? !allowAllUp : true);
    }
    Clicked();
  }

  void SetDown(bool value) {
    down = value;
    SendMessageW(window, BM_SETCHECK, down ? BST_CHECKED : BST_UNCHECKED, 0);
  }

  std::string caption;
  int groupIndex = 0;
  bool allowAllUp = false;
  bool down = false;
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
  impl.SetText(caption);
}

int TSpeedButton::GroupIndex() const { return Of(Base()).groupIndex; }

void TSpeedButton::SetGroupIndex(int groupIndex) { Of(Base()).groupIndex = groupIndex; }

bool TSpeedButton::AllowAllUp() const { return Of(Base()).allowAllUp; }

void TSpeedButton::SetAllowAllUp(bool allowAllUp) { Of(Base()).allowAllUp = allowAllUp; }

bool TSpeedButton::Down() const { return Of(Base()).down; }

void TSpeedButton::SetDown(bool down) {
  SpeedButtonImpl& impl = Of(Base());
  // Only a button in a group stays down.
  if (impl.groupIndex == 0 || down == impl.down) return;
  impl.SetDown(down);
}

}  // namespace vcl
