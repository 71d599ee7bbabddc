#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/accessibility.h"

#include <map>

#include "platform/vcl/win32/control_impl.h"

namespace vcl {

namespace {

struct Spoken {
  std::string name;
  std::string value;
};

std::map<const TControl*, Spoken>& SpokenOf() {
  static std::map<const TControl*, Spoken> spoken;
  return spoken;
}

bool IsPanel(const TControl& control) {
  wchar_t windowClass[32] = {};
  GetClassNameW(control.Base().window, windowClass, 32);
  return std::wstring(windowClass) == L"SonabarPanel";
}

// Screen readers take a standard control's name from its text, or for an edit box from
// the label before it; a panel of ours has no text of its own, so its window text carries
// what it shows (the lamp's "Overload"), or its name until it has a value.
void Publish(TControl& control, const Spoken& spoken, DWORD event) {
  const HWND window = control.Base().window;
  if (IsPanel(control)) {
    const std::string& text = spoken.value.empty() ? spoken.name : spoken.value;
    SetWindowTextW(window, win32::Wide(text).c_str());
  }
  NotifyWinEvent(event, window, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace

void SetAccessibleName(TControl& control, const std::string& name) {
  Spoken& spoken = SpokenOf()[&control];
  if (spoken.name == name) return;
  spoken.name = name;
  Publish(control, spoken, EVENT_OBJECT_NAMECHANGE);
}

std::string AccessibleName(const TControl& control) {
  const auto found = SpokenOf().find(&control);
  return found == SpokenOf().end() ? std::string() : found->second.name;
}

void SetAccessibleValue(TControl& control, const std::string& value) {
  Spoken& spoken = SpokenOf()[&control];
  if (spoken.value == value) return;
  spoken.value = value;
  Publish(control, spoken, EVENT_OBJECT_VALUECHANGE);
}

std::string AccessibleValue(const TControl& control) {
  const auto found = SpokenOf().find(&control);
  return found == SpokenOf().end() ? std::string() : found->second.value;
}

}  // namespace vcl
