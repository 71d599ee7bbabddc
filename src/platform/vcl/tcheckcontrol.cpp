/*
 * Gives check boxes and radio buttons their common caption, tick and alignment, kept in the hooks'
 * state; the two constructors differ only in the hooks they create.
 */
#include "platform/vcl/tcheckcontrol.h"

#include "platform/vcl/control_factory.h"
#include "platform/vcl/tcheckbox.h"
#include "platform/vcl/tradiobutton.h"

namespace vcl {

// The parameter has been moved into TControl by the time the body runs, so the state is reached
// through Hooks().
TCheckControl::TCheckControl(std::unique_ptr<ControlHooks> hooks) : TControl(std::move(hooks)) {
  // The caption right of the mark, as the toolkits show it at first.
  Hooks().state.alignment = taRightJustify;
}

TCheckBox::TCheckBox(TWinControl* parent) : TCheckControl(NewCheckBox(parent)) {}

TRadioButton::TRadioButton(TWinControl* parent) : TCheckControl(NewRadioButton(parent)) {}

std::string TCheckControl::Caption() const { return Hooks().state.caption; }

void TCheckControl::SetCaption(const std::string& caption) { Hooks().ChangeCaption(caption); }

bool TCheckControl::Checked() const { return Hooks().state.checked; }

void TCheckControl::SetChecked(bool checked) {
  // Clicked depends on Change reporting a difference: ticking a box already ticked runs no
  // handler.
  if (Hooks().Change(&ControlState::checked, checked, &ControlHooks::ApplyChecked)) {
    Hooks().Clicked();
  }
}

TAlignment TCheckControl::Alignment() const { return Hooks().state.alignment; }

void TCheckControl::SetAlignment(TAlignment alignment) {
  Hooks().Change(&ControlState::alignment, alignment, &ControlHooks::ApplyAlignment);
}

}  // namespace vcl
