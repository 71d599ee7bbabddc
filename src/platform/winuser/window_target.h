// One of our top-level windows as the window manager sees it, apart from the calls that the
// program makes on windows (winuser.h), so that a form's backend names no more than it needs.
// Only where the system has no windows of its own to post to (Linux): on Windows the forms
// are the system's windows and the device posts to them itself.
#pragma once

#include "platform/wintypes.h"

// What the window manager needs from one of our top-level windows: the wave-input device
// posts its buffer messages through it.
class WindowTarget {
 public:
  virtual ~WindowTarget() = default;
  // Called from any thread; the message must be handled later on the GUI thread. False
  // when the window system refused it.
  virtual bool PostWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
};

// Hands out a handle for a window; the window must unregister before it is destroyed.
HWND RegisterWindow(WindowTarget* window);
void UnregisterWindow(HWND hwnd);
