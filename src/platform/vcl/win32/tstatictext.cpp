/*
 * Shows a caption in a native STATIC window: the window's click notification becomes Clicked(),
 * and alignment and border are turned into window style bits. Both appliers read `state`, so it
 * must hold the new value before they run.
 */
#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/control_factory.h"
#include "platform/vcl/win32/control_impl.h"

namespace vcl {

namespace {

DWORD AlignmentStyle(TAlignment alignment) {
  switch (alignment) {
    case taRightJustify:
      return SS_RIGHT;
    case taCenter:
      return SS_CENTER;
    default:
      return SS_LEFT;
  }
}

struct StaticTextImpl : TControl::Impl {
  // SS_NOTIFY: presses on the text stay with it and never reach the form beneath.
  explicit StaticTextImpl(TWinControl* parent)
      : Impl(parent, L"STATIC", SS_LEFT | SS_NOTIFY | SS_NOPREFIX) {}

  void Command(WORD code) override {
    if (code == STN_CLICKED) Clicked();
  }
  bool ShowsText() const override { return true; }
  void ApplyAlignment() override {
    // SS_LEFT is zero, so left alignment means that neither SS_CENTER nor SS_RIGHT is set; the
    // first argument therefore names the bits of every choice.
    ChangeStyle(SS_LEFT | SS_RIGHT | SS_CENTER, AlignmentStyle(state.alignment));
  }
  void ApplyBorderStyle() override {
    const TStaticBorderStyle style = state.borderStyle;
    ChangeStyle(WS_BORDER | SS_SUNKEN, style == sbsSingle   ? WS_BORDER
                                       : style == sbsSunken ? SS_SUNKEN
                                                            : 0);
  }
};

}  // namespace

std::unique_ptr<ControlHooks> NewStaticText(TWinControl* parent) {
  return std::make_unique<StaticTextImpl>(parent);
}

}  // namespace vcl
