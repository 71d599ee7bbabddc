#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/tstatictext.h"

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

  std::string caption;
  TAlignment alignment = taLeftJustify;
  TStaticBorderStyle borderStyle = sbsNone;
};

StaticTextImpl& Of(TControl::Impl& impl) { return static_cast<StaticTextImpl&>(impl); }

}  // namespace

TStaticText::TStaticText(TWinControl* parent)
    : TControl(std::make_unique<StaticTextImpl>(parent)) {}

std::string TStaticText::Caption() const { return Of(Base()).caption; }

void TStaticText::SetCaption(const std::string& caption) {
  StaticTextImpl& impl = Of(Base());
  if (caption == impl.caption) return;
  impl.caption = caption;
  impl.SetText(caption);
}

TAlignment TStaticText::Alignment() const { return Of(Base()).alignment; }

void TStaticText::SetAlignment(TAlignment alignment) {
  StaticTextImpl& impl = Of(Base());
  if (alignment == impl.alignment) return;
  impl.alignment = alignment;
  impl.ChangeStyle(SS_LEFT | SS_RIGHT | SS_CENTER, AlignmentStyle(alignment));
}

TStaticBorderStyle TStaticText::BorderStyle() const { return Of(Base()).borderStyle; }

void TStaticText::SetBorderStyle(TStaticBorderStyle style) {
  StaticTextImpl& impl = Of(Base());
  if (style == impl.borderStyle) return;
  impl.borderStyle = style;
  impl.ChangeStyle(WS_BORDER | SS_SUNKEN, style == sbsSingle   ? WS_BORDER
                                          : style == sbsSunken ? SS_SUNKEN
                                                               : 0);
}

}  // namespace vcl
