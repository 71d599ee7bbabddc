// The toolkit side of a control as the forms library drives it. The public setters keep
// the control's state here and call a hook only on a change; a backend answers the hooks
// with its system's calls and reports the user's clicks through the rules below, so what a
// control does is written once, whatever shows it.
#pragma once

#include <string>

#include "platform/vcl/control_state.h"

namespace vcl {

class TControl;
class TForm;
class TWinControl;

struct TextSize {
  int width;
  int height;
};

class ControlHooks {
 public:
  ControlHooks();
  virtual ~ControlHooks() = default;
  ControlHooks(const ControlHooks&) = delete;
  ControlHooks& operator=(const ControlHooks&) = delete;

  // Rules above the toolkit.

  // Runs the control's OnClick.
  void Clicked();
  // A push button's click: the form gets the button's modal result, when it has one, first.
  void ButtonClicked();
  // A speed button's click: in a group it goes down, and comes up again only with AllowAllUp.
  void SpeedButtonClicked();
  // The user chose item `index` (-1 for none) of a drop-down list: a change of the choice
  // runs its OnChange; choosing the item already chosen changes nothing.
  void ItemChosen(int index);
  // The font reaches the toolkit, and a control sized to its text measures it again.
  void ApplyFont();
  // After the text or font changed: a control sized to its text takes the text's size.
  void Remeasure();
  // Stores a new value of `field` and shows it through `apply`; the value the control holds
  // already changes nothing and redraws nothing. True on a change.
  template <typename Value>
  bool Change(Value ControlState::*field, const Value& value, void (ControlHooks::*apply)()) {
    if (state.*field == value) return false;
    state.*field = value;
    (this->*apply)();
    return true;
  }
  bool ChangeCaption(const std::string& caption);

  // Hooks: each shows the state's value on the control's widget or window.
  virtual void ApplyBounds() = 0;
  virtual void ApplyVisible() = 0;
  virtual void ApplyEnabled() = 0;
  virtual void ApplyColor() = 0;
  virtual void ApplyNativeFont() = 0;
  virtual void ApplyText(const std::string& /*text*/) {}
  virtual void ApplyAlignment() {}
  virtual void ApplyBorderStyle() {}
  virtual void ApplyChecked() {}
  virtual void ApplyModalResult() {}
  virtual void ApplyGroupIndex() {}
  virtual void ApplyDown() {}
  virtual void ApplyReadOnly() {}
  virtual void ApplyPasswordChar() {}
  virtual void ApplyBevels() {}
  // A drop-down list's items with the chosen one; the chosen one alone.
  virtual void ApplyItems() {}
  virtual void ApplyItemIndex() {}
  // The text the user may have changed (an edit box's); the caption elsewhere.
  virtual std::string CurrentText() const { return state.caption; }
  // The size the caption takes in the control's font.
  virtual TextSize MeasureCaption() const { return {state.width, state.height}; }
  // The parent form paints the area again (erase, then its paint handler), as it does when
  // a control drawn on it changes; nothing for a control inside a panel or group box.
  virtual void InvalidateOnForm(int /*left*/, int /*top*/, int /*width*/, int /*height*/) {}
  // False when the picture cannot be read; the one shown stays.
  virtual bool LoadPicture(const std::string& /*imagePath*/) { return false; }
  // A panel or group box: the controls made with it as their parent go inside it.
  virtual void HoldControls(TWinControl& /*holder*/) {}

  ControlState state;
  TControl* owner = nullptr;
  // The form the control is on, however deep.
  TForm* parentForm = nullptr;
};

}  // namespace vcl
