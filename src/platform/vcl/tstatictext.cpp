/*
 * Forwards a static text's properties to the control NewStaticText builds. Getters read the stored
 * state; alignment and border setters pass Change the field, the new value and the ControlHooks
 * method that applies it.
 */
#include "platform/vcl/tstatictext.h"

#include "platform/vcl/control_factory.h"

namespace vcl {

TStaticText::TStaticText(TWinControl* parent) : TControl(NewStaticText(parent)) {}

std::string TStaticText::Caption() const { return Hooks().state.caption; }

void TStaticText::SetCaption(const std::string& caption) { Hooks().ChangeCaption(caption); }

TAlignment TStaticText::Alignment() const { return Hooks().state.alignment; }

void TStaticText::SetAlignment(TAlignment alignment) {
  Hooks().Change(&ControlState::alignment, alignment, &ControlHooks::ApplyAlignment);
}

TStaticBorderStyle TStaticText::BorderStyle() const { return Hooks().state.borderStyle; }

void TStaticText::SetBorderStyle(TStaticBorderStyle style) {
  Hooks().Change(&ControlState::borderStyle, style, &ControlHooks::ApplyBorderStyle);
}

}  // namespace vcl
