// The one window-manager call the program makes, over our own top-level windows, where the
// system has none (Linux): the wave-input device posts its messages through it.
#pragma once

#include "platform/wintypes.h"
#include "platform/winuser/window_target.h"

// Queues a message for the window; safe from any thread. FALSE when the handle is unknown
// or the window system refused the message.
BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
