#include "platform/vcl/tstatictext.h"

#include "platform/vcl/control_factory.h"

namespace vcl {

TStaticText::TStaticText(TWinControl* parent) : TControl(NewStaticText(parent)) {}

std::string TStaticText::Caption() const { return Hooks().state.caption; }

void TStaticText::SetCaption(const std::string& caption) {
  if (caption == Hooks().state.caption) return;
  Hooks().state.caption = caption;
  Hooks().ApplyText(caption);
}

TAlignment TStaticText::Alignment() const { return Hooks().state.alignment; }

void TStaticText::SetAlignment(TAlignment alignment) {
  if (alignment == Hooks().state.alignment) return;
  Hooks().state.alignment = alignment;
  Hooks().ApplyAlignment();
}

TStaticBorderStyle TStaticText::BorderStyle() const { return Hooks().state.borderStyle; }

void TStaticText::SetBorderStyle(TStaticBorderStyle style) {
  if (style == Hooks().state.borderStyle) return;
  Hooks().state.borderStyle = style;
  Hooks().ApplyBorderStyle();
}

}  // namespace vcl
