#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/control_factory.h"
#include "platform/vcl/win32/control_impl.h"
#include "platform/vcl/win32/form_window.h"
#include "platform/vcl/win32/text_extent.h"

namespace vcl {

namespace {

// A static text control that takes the presses landing on it (SS_NOTIFY), as a control
// does, so they never reach the form beneath.
constexpr DWORD kTextStyle = SS_NOTIFY | SS_NOPREFIX;

struct LabelImpl : TControl::Impl {
  explicit LabelImpl(TWinControl* parent) : Impl(parent, L"STATIC", SS_LEFT | kTextStyle) {}

  void Command(WORD code) override {
    if (code == STN_CLICKED) Clicked();
  }
  bool ShowsText() const override { return true; }
  TextSize MeasureCaption() const override {
    return MeasureText(nativeFont.get(), state.caption, form->Scale());
  }
};

}  // namespace

std::unique_ptr<ControlHooks> NewLabel(TWinControl* parent) {
  return std::make_unique<LabelImpl>(parent);
}

}  // namespace vcl
