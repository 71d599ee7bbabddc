// Posts a message to one of the program's windows as the system's device does: to a window
// of the system's on Windows, through our own posting where the system has none.
#pragma once

#include "platform/wintypes.h"

// Safe from any thread; false when the window is unknown or refused the message.
bool PostToWindow(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
