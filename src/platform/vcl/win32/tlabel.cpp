#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/tlabel.h"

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
  void TextChanged() override {
    if (!autoSize) return;
    const TextSize size = MeasureText(nativeFont.get(), caption, form->Scale());
    width = size.width;
    height = size.height;
    ApplyBounds();
  }

  std::string caption;
  bool autoSize = true;
};

LabelImpl& Of(TControl::Impl& impl) { return static_cast<LabelImpl&>(impl); }

}  // namespace

TLabel::TLabel(TWinControl* parent) : TControl(std::make_unique<LabelImpl>(parent)) {
  Base().TextChanged();
}

std::string TLabel::Caption() const { return Of(Base()).caption; }

void TLabel::SetCaption(const std::string& caption) {
  LabelImpl& impl = Of(Base());
  if (caption == impl.caption) return;
  const int left = impl.left, top = impl.top, width = impl.width, height = impl.height;
  impl.caption = caption;
  impl.SetText(caption);
  impl.TextChanged();
  impl.InvalidateOnForm(left, top, width, height);
  impl.InvalidateOnForm(impl.left, impl.top, impl.width, impl.height);
}

bool TLabel::AutoSize() const { return Of(Base()).autoSize; }

void TLabel::SetAutoSize(bool autoSize) {
  LabelImpl& impl = Of(Base());
  if (autoSize == impl.autoSize) return;
  impl.autoSize = autoSize;
  impl.TextChanged();
}

}  // namespace vcl
