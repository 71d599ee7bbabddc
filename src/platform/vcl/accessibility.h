// What a screen reader says about a control: its name ("Left level") and its current value
// ("-12.3 dB"). Setting either to what it already holds does nothing.
#pragma once

#include <string>

#include "platform/vcl/tcontrol.h"

namespace vcl {

void SetAccessibleName(TControl& control, const std::string& name);
std::string AccessibleName(const TControl& control);

// A control given a value is presented as a static text (labels and static texts) or as an
// indicator (anything else, such as a lamp); a change is announced to assistive technology.
void SetAccessibleValue(TControl& control, const std::string& value);
std::string AccessibleValue(const TControl& control);

}  // namespace vcl
