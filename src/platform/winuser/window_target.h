// One of our top-level windows as the window manager sees it, apart from the calls that the
// program makes on windows (winuser.h), so that a form's header names no more than it needs.
#pragma once

#include <string>

#include "platform/wintypes.h"

// What the window manager needs from one of our top-level windows. Forms implement it and
// register themselves; the wave-input device posts its buffer messages through it.
class WindowTarget {
 public:
  virtual ~WindowTarget() = default;
  // Called from any thread; the message must be handled later on the GUI thread. False
  // when the window system refused it.
  virtual bool PostWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
  // GUI thread only.
  virtual std::string WindowCaption() const = 0;
  // GUI thread only: keep above other windows, or stack normally. Never moves, resizes or
  // activates the window.
  virtual void SetStayOnTop(bool onTop) = 0;
};

// Hands out a handle for a window; the window must unregister before it is destroyed.
HWND RegisterWindow(WindowTarget* window);
// Registers a window under the handle the window system gave it, so that the system's own
// callers (a wave-input device posting to it) and ours name it alike; returns that handle.
HWND RegisterWindow(WindowTarget* window, HWND systemHandle);
void UnregisterWindow(HWND hwnd);
