/*
 * Queues the message and returns without waiting for its handler.
 */
#include <windows.h>

#include "support/window/post_to_window.h"

bool PostToWindow(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  return PostMessageW(window, msg, wParam, lParam) != FALSE;
}
