/*
 * Backs a panel with a clickable frame whose edge is worked out from the inner and outer bevels;
 * clicks go to the base's Clicked.
 */
#include "platform/vcl/control_factory.h"
#include "platform/vcl/qt/click_frame.h"
#include "platform/vcl/qt/control_impl.h"

namespace vcl {

namespace {

struct PanelImpl : TControl::Impl {
  explicit PanelImpl(TWinControl* parent)
      : Impl(parent, new ClickFrame, QPalette::Window, QPalette::WindowText) {
    Frame().clicked = [this] { Clicked(); };
    // Gives the new frame the bevels the state starts with, before any change is applied.
    ApplyBevels();
  }
  ClickFrame& Frame() { return static_cast<ClickFrame&>(*widget); }

  // Two bevels draw as a frame two pixels wide, shaded as the outer one.
  void ApplyBevels() override {
    const TBevelCut outer = state.bevelOuter, inner = state.bevelInner;
    if (outer == bvNone && inner == bvNone) {
      Frame().setFrameStyle(QFrame::NoFrame);
      return;
    }
    // The outer bevel decides the shade if there is one, otherwise the inner. With outer bvNone
    // and inner bvRaised the frame is raised and one pixel wide; with both set it is two.
    const TBevelCut shade = outer != bvNone ? outer : inner;
    Frame().setFrameStyle(QFrame::Panel | (shade == bvRaised ? QFrame::Raised : QFrame::Sunken));
    Frame().setLineWidth(outer != bvNone && inner != bvNone ? 2 : 1);
  }
};

}  // namespace

std::unique_ptr<ControlHooks> NewPanel(TWinControl* parent) {
  return std::make_unique<PanelImpl>(parent);
}

}  // namespace vcl
