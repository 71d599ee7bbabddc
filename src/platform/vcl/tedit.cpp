/*
 * Runs a one-line edit box whose text is asked of the hooks through CurrentText, while its
 * read-only flag and mask character are read from their state.
 */
#include "platform/vcl/tedit.h"

#include "platform/vcl/control_factory.h"

namespace vcl {

TEdit::TEdit(TWinControl* parent) : TControl(NewEdit(parent)) {
  // A box to type in shows the window colour, not its parent's background.
  Hooks().state.color = clWindow;
}

std::string TEdit::Text() const { return Hooks().CurrentText(); }

void TEdit::SetText(const std::string& text) {
  // Compares with what the box holds now, so setting the text already there does not reach
  // ApplyText.
  if (text == Text()) return;
  Hooks().ApplyText(text);
}

bool TEdit::ReadOnly() const { return Hooks().state.readOnly; }

void TEdit::SetReadOnly(bool readOnly) {
  Hooks().Change(&ControlState::readOnly, readOnly, &ControlHooks::ApplyReadOnly);
}

char TEdit::PasswordChar() const { return Hooks().state.passwordChar; }

void TEdit::SetPasswordChar(char mask) {
  Hooks().Change(&ControlState::passwordChar, mask, &ControlHooks::ApplyPasswordChar);
}

}  // namespace vcl
