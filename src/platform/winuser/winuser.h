// The few window-manager calls the program makes, over our own top-level windows.
#pragma once

#include "platform/wintypes.h"
#include "platform/winuser/window_target.h"

inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;

// Queues a message for the window; safe from any thread. FALSE when the handle is unknown
// or the window system refused the message.
BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The first registered window whose caption is exactly `windowName`; no class names exist
// here, so `className` must be null. Returns null when there is none.
HWND FindWindowA(LPCSTR className, LPCSTR windowName);

// Only the stacking part is supported: HWND_TOPMOST or HWND_NOTOPMOST with
// SWP_NOMOVE | SWP_NOSIZE. A null or unknown window does nothing and returns FALSE.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
