// What a backend makes for each control: its widget or window, with the hooks that show the
// control's state there.
#pragma once

#include <memory>

#include "platform/vcl/control_hooks.h"

namespace vcl {

std::unique_ptr<ControlHooks> NewLabel(TWinControl* parent);
std::unique_ptr<ControlHooks> NewStaticText(TWinControl* parent);
std::unique_ptr<ControlHooks> NewButton(TWinControl* parent);
std::unique_ptr<ControlHooks> NewSpeedButton(TWinControl* parent);
std::unique_ptr<ControlHooks> NewEdit(TWinControl* parent);
std::unique_ptr<ControlHooks> NewComboBox(TWinControl* parent);
std::unique_ptr<ControlHooks> NewCheckBox(TWinControl* parent);
std::unique_ptr<ControlHooks> NewRadioButton(TWinControl* parent);
std::unique_ptr<ControlHooks> NewGroupBox(TWinControl* parent);
std::unique_ptr<ControlHooks> NewPanel(TWinControl* parent);
std::unique_ptr<ControlHooks> NewImage(TWinControl* parent);

}  // namespace vcl
