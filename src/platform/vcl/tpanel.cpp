#include "platform/vcl/tpanel.h"

#include "platform/vcl/control_factory.h"

namespace vcl {

TPanel::TPanel(TWinControl* parent) : TControl(NewPanel(parent)) { Hooks().HoldControls(*this); }

TBevelCut TPanel::BevelOuter() const { return Hooks().state.bevelOuter; }

void TPanel::SetBevelOuter(TBevelCut bevel) {
  if (bevel == Hooks().state.bevelOuter) return;
  Hooks().state.bevelOuter = bevel;
  Hooks().ApplyBevels();
}

TBevelCut TPanel::BevelInner() const { return Hooks().state.bevelInner; }

void TPanel::SetBevelInner(TBevelCut bevel) {
  if (bevel == Hooks().state.bevelInner) return;
  Hooks().state.bevelInner = bevel;
  Hooks().ApplyBevels();
}

}  // namespace vcl
