/*
 * Keeps a panel's two bevels in the state behind Hooks(). A change to either names the same
 * ApplyBevels step, while the constructor passes the panel to HoldControls as a parent for
 * controls.
 */
#include "platform/vcl/tpanel.h"

#include "platform/vcl/control_factory.h"

namespace vcl {

TPanel::TPanel(TWinControl* parent) : TControl(NewPanel(parent)) { Hooks().HoldControls(*this); }

TBevelCut TPanel::BevelOuter() const { return Hooks().state.bevelOuter; }

void TPanel::SetBevelOuter(TBevelCut bevel) {
  Hooks().Change(&ControlState::bevelOuter, bevel, &ControlHooks::ApplyBevels);
}

TBevelCut TPanel::BevelInner() const { return Hooks().state.bevelInner; }

void TPanel::SetBevelInner(TBevelCut bevel) {
  Hooks().Change(&ControlState::bevelInner, bevel, &ControlHooks::ApplyBevels);
}

}  // namespace vcl
