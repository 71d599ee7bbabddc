/*
 * Keeps a label's text and size in the state behind Hooks() and has the form repaint where the
 * label was and where it is.
 */
#include "platform/vcl/tlabel.h"

#include "platform/vcl/control_factory.h"

namespace vcl {

TLabel::TLabel(TWinControl* parent) : TControl(NewLabel(parent)) {
  Hooks().state.autoSize = true;
  Hooks().Remeasure();
}

std::string TLabel::Caption() const { return Hooks().state.caption; }

void TLabel::SetCaption(const std::string& caption) {
  ControlHooks& hooks = Hooks();
  const ControlState& state = hooks.state;
  // Copied by value before the change: `state` is a reference, so after Remeasure it gives the new
  // bounds.
  const int left = state.left, top = state.top, width = state.width, height = state.height;
  if (!hooks.ChangeCaption(caption)) return;
  hooks.Remeasure();
  hooks.InvalidateOnForm(left, top, width, height);
  hooks.InvalidateOnForm(state.left, state.top, state.width, state.height);
}

bool TLabel::AutoSize() const { return Hooks().state.autoSize; }

void TLabel::SetAutoSize(bool autoSize) {
  Hooks().Change(&ControlState::autoSize, autoSize, &ControlHooks::Remeasure);
}

}  // namespace vcl
