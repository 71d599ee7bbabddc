/*
 * Holds the rules shared by the backends: user actions update the state and then run the program's
 * handlers, while changes to caption or font go out through the virtual hooks. Handlers run
 * through RunHandler.
 */
#include "platform/vcl/control_hooks.h"

#include "platform/vcl/handler_guard.h"
#include "platform/vcl/tcombobox.h"
#include "platform/vcl/tcontrol.h"
#include "platform/vcl/tform.h"

namespace vcl {

ControlHooks::ControlHooks() {
  // Capturing `this` ties the font to this object, which cannot be copied.
  state.font.OnChange = [this] { ApplyFont(); };
}

void ControlHooks::Clicked() {
  if (owner == nullptr) return;
  // Calling a copy keeps the running handler alive even if it replaces OnClick.
  if (auto handler = owner->OnClick) RunHandler([&] { handler(owner); });
}

void ControlHooks::ButtonClicked() {
  if (state.modalResult != mrNone && parentForm != nullptr) {
    parentForm->SetModalResult(state.modalResult);
  }
  Clicked();
}

void ControlHooks::SpeedButtonClicked() {
  // Group 0 means no grouping: `down` stays as it is and only the click is reported.
  if (state.groupIndex != 0) {
    // Outside an all-up group a click on a down button leaves it down.
    state.down = state.down ? !state.allowAllUp : true;
    ApplyDown();
  }
  Clicked();
}

void ControlHooks::ItemChosen(int index) {
  if (index == state.itemIndex) return;
  // Stored before OnChange runs, so the handler reads the new choice.
  state.itemIndex = index;
  auto* comboBox = dynamic_cast<TComboBox*>(owner);
  if (comboBox == nullptr) return;
  if (auto handler = comboBox->OnChange) RunHandler([&] { handler(comboBox); });
}

bool ControlHooks::ChangeCaption(const std::string& caption) {
  if (caption == state.caption) return false;
  state.caption = caption;
  ApplyText(caption);
  return true;
}

void ControlHooks::ApplyFont() {
  ApplyNativeFont();
  Remeasure();
}

void ControlHooks::Remeasure() {
  if (!state.autoSize) return;
  const TextSize size = MeasureCaption();
  // An unchanged size stops here, sparing the backend a needless ApplyBounds.
  if (size.width == state.width && size.height == state.height) return;
  state.width = size.width;
  state.height = size.height;
  ApplyBounds();
}

}  // namespace vcl
