#include "platform/vcl/tpanel.h"

#include "platform/vcl/qt/click_frame.h"
#include "platform/vcl/qt/control_impl.h"

namespace vcl {

namespace {

struct PanelImpl : TControl::Impl {
  explicit PanelImpl(TWinControl* parent)
      : Impl(parent, new ClickFrame, QPalette::Window, QPalette::WindowText) {
    Frame().clicked = [this] { Clicked(); };
    ApplyBevels();
  }
  ClickFrame& Frame() { return static_cast<ClickFrame&>(*widget); }

  // Two bevels draw as a frame two pixels wide, shaded as the outer one.
  void ApplyBevels() {
    if (outer == bvNone && inner == bvNone) {
      Frame().setFrameStyle(QFrame::NoFrame);
      return;
    }
    const TBevelCut shade = outer != bvNone ? outer : inner;
    Frame().setFrameStyle(QFrame::Panel | (shade == bvRaised ? QFrame::Raised : QFrame::Sunken));
    Frame().setLineWidth(outer != bvNone && inner != bvNone ? 2 : 1);
  }

  TBevelCut outer = bvRaised;
  TBevelCut inner = bvNone;
};

PanelImpl& Of(TControl::Impl& impl) { return static_cast<PanelImpl&>(impl); }

}  // namespace

TPanel::TPanel(TWinControl* parent) : TControl(std::make_unique<PanelImpl>(parent)) {
  const NativeContainer& outer = NativeContainer::Of(*parent);
  NativeContainer::Attach(*this, Base().widget.data(), nullptr, outer.parentForm);
}

TBevelCut TPanel::BevelOuter() const { return Of(Base()).outer; }

void TPanel::SetBevelOuter(TBevelCut bevel) {
  PanelImpl& impl = Of(Base());
  if (bevel == impl.outer) return;
  impl.outer = bevel;
  impl.ApplyBevels();
}

TBevelCut TPanel::BevelInner() const { return Of(Base()).inner; }

void TPanel::SetBevelInner(TBevelCut bevel) {
  PanelImpl& impl = Of(Base());
  if (bevel == impl.inner) return;
  impl.inner = bevel;
  impl.ApplyBevels();
}

}  // namespace vcl
