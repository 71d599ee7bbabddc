/*
 * Keeps a speed button's caption, group and down state behind Hooks(). Group and down changes name
 * an apply step, while AllowAllUp is merely stored.
 */
#include "platform/vcl/tspeedbutton.h"

#include "platform/vcl/control_factory.h"

namespace vcl {

TSpeedButton::TSpeedButton(TWinControl* parent) : TControl(NewSpeedButton(parent)) {}

std::string TSpeedButton::Caption() const { return Hooks().state.caption; }

void TSpeedButton::SetCaption(const std::string& caption) { Hooks().ChangeCaption(caption); }

int TSpeedButton::GroupIndex() const { return Hooks().state.groupIndex; }

void TSpeedButton::SetGroupIndex(int groupIndex) {
  Hooks().Change(&ControlState::groupIndex, groupIndex, &ControlHooks::ApplyGroupIndex);
}

bool TSpeedButton::AllowAllUp() const { return Hooks().state.allowAllUp; }

void TSpeedButton::SetAllowAllUp(bool allowAllUp) { Hooks().state.allowAllUp = allowAllUp; }

bool TSpeedButton::Down() const { return Hooks().state.down; }

// Set a nonzero group index before calling this with true: with index 0 the call returns silently
// and leaves the state as it was.
void TSpeedButton::SetDown(bool down) {
  // Only a button in a group stays down.
  if (Hooks().state.groupIndex == 0) return;
  Hooks().Change(&ControlState::down, down, &ControlHooks::ApplyDown);
}

}  // namespace vcl
