#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/accessibility.h"

#include "platform/vcl/win32/control_impl.h"

namespace vcl {

namespace {

// Screen readers ask the control's object again (WM_GETOBJECT) when told of the change.
void Announce(const TControl& control, DWORD event) {
  NotifyWinEvent(event, control.Base().window, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace

void SetAccessibleName(TControl& control, const std::string& name) {
  std::string& stored = control.Base().spoken.name;
  if (stored == name) return;
  stored = name;
  Announce(control, EVENT_OBJECT_NAMECHANGE);
}

std::string AccessibleName(const TControl& control) { return control.Base().spoken.name; }

void SetAccessibleValue(TControl& control, const std::string& value) {
  std::string& stored = control.Base().spoken.value;
  if (stored == value) return;
  stored = value;
  Announce(control, EVENT_OBJECT_VALUECHANGE);
}

std::string AccessibleValue(const TControl& control) { return control.Base().spoken.value; }

}  // namespace vcl
