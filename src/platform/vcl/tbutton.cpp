#include "platform/vcl/tbutton.h"

#include "platform/vcl/control_factory.h"

namespace vcl {

TButton::TButton(TWinControl* parent) : TControl(NewButton(parent)) {}

std::string TButton::Caption() const { return Hooks().state.caption; }

void TButton::SetCaption(const std::string& caption) {
  if (caption == Hooks().state.caption) return;
  Hooks().state.caption = caption;
  Hooks().ApplyText(caption);
}

TModalResult TButton::ModalResult() const { return Hooks().state.modalResult; }

void TButton::SetModalResult(TModalResult result) {
  if (result == Hooks().state.modalResult) return;
  Hooks().state.modalResult = result;
  Hooks().ApplyModalResult();
}

}  // namespace vcl
