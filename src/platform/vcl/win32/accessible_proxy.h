// The client object a screen reader gets for one of our controls: the system's own object
// for the window (role, state, place, focus, keyboard), with the name and value the program
// gave the control in place of what the system would guess from the window's text, and with
// what a combo box is made of where the system's object knows only a plain window.
#pragma once

#include "platform/vcl/win32/windows_api.h"

#include <string>

namespace vcl::win32 {

struct SpokenTexts {
  std::string name;
  std::string value;
  // The control's role (ROLE_SYSTEM_*) where the system's object calls it a mere client, or
  // 0. A combo box's object also reads its chosen item as its value and offers its list as
  // its child where the system's does not.
  DWORD role = 0;
};

// Answers WM_GETOBJECT for the client object of `window`; 0 when the system should answer.
LRESULT AnswerGetObject(HWND window, WPARAM flags, LPARAM objectId, const SpokenTexts& spoken);

}  // namespace vcl::win32
