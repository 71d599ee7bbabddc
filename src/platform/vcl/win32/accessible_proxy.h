// The client object a screen reader gets for one of our controls: the system's own object
// for the window (role, state, place, focus, keyboard), with the name and value the program
// gave the control in place of what the system would guess from the window's text.
#pragma once

#include "platform/vcl/win32/windows_api.h"

#include <string>

namespace vcl::win32 {

struct SpokenTexts {
  std::string name;
  std::string value;
};

// Answers WM_GETOBJECT for the client object of `window`; 0 when the system should answer.
LRESULT AnswerGetObject(HWND window, WPARAM flags, LPARAM objectId, const SpokenTexts& spoken);

}  // namespace vcl::win32
