/*
 * Hands the message to PostMessageA and turns its result into a bool.
 */
#include "platform/winuser/winuser.h"
#include "support/window/post_to_window.h"

bool PostToWindow(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  return PostMessageA(window, msg, wParam, lParam) != FALSE;
}
