/*
 * Runs a push button over the hooks NewButton supplies: the getters read the hooks' state, and the
 * setters hand them the new value to store and apply.
 */
#include "platform/vcl/tbutton.h"

#include "platform/vcl/control_factory.h"

namespace vcl {

TButton::TButton(TWinControl* parent) : TControl(NewButton(parent)) {}

std::string TButton::Caption() const { return Hooks().state.caption; }

void TButton::SetCaption(const std::string& caption) { Hooks().ChangeCaption(caption); }

TModalResult TButton::ModalResult() const { return Hooks().state.modalResult; }

void TButton::SetModalResult(TModalResult result) {
  Hooks().Change(&ControlState::modalResult, result, &ControlHooks::ApplyModalResult);
}

}  // namespace vcl
