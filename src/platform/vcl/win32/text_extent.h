// The size a text takes in a control's font, in the control's own (client) pixels.
#pragma once

#include "platform/vcl/win32/windows_api.h"

#include <string>

#include "platform/vcl/control_hooks.h"

namespace vcl {

TextSize MeasureText(HFONT font, const std::string& text, double scale);

}  // namespace vcl
