#include "platform/vcl/tspeedbutton.h"

#include "platform/vcl/control_factory.h"

namespace vcl {

TSpeedButton::TSpeedButton(TWinControl* parent) : TControl(NewSpeedButton(parent)) {}

std::string TSpeedButton::Caption() const { return Hooks().state.caption; }

void TSpeedButton::SetCaption(const std::string& caption) {
  if (caption == Hooks().state.caption) return;
  Hooks().state.caption = caption;
  Hooks().ApplyText(caption);
}

int TSpeedButton::GroupIndex() const { return Hooks().state.groupIndex; }

void TSpeedButton::SetGroupIndex(int groupIndex) {
  if (groupIndex == Hooks().state.groupIndex) return;
  Hooks().state.groupIndex = groupIndex;
  Hooks().ApplyGroupIndex();
}

bool TSpeedButton::AllowAllUp() const { return Hooks().state.allowAllUp; }

void TSpeedButton::SetAllowAllUp(bool allowAllUp) { Hooks().state.allowAllUp = allowAllUp; }

bool TSpeedButton::Down() const { return Hooks().state.down; }

void TSpeedButton::SetDown(bool down) {
  // Only a button in a group stays down.
  if (Hooks().state.groupIndex == 0 || down == Hooks().state.down) return;
  Hooks().state.down = down;
  Hooks().ApplyDown();
}

}  // namespace vcl
