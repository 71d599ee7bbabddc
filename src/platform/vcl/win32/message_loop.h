// The message loops of the Windows backend: the main one, and the nested ones of modal
// forms, which handle everything the main one does, posted messages included.
#pragma once

#include "platform/vcl/win32/windows_api.h"

#include <functional>
#include <vector>

namespace vcl {

// Gets and dispatches messages while `keepGoing` holds and the application is not
// terminated. Keyboard navigation (Tab, Enter, Escape) works in the active form.
void RunMessageLoopWhile(const std::function<bool()>& keepGoing);
// Dispatches every message waiting now.
void DispatchWaitingMessages();

// Disables the thread's visible, enabled top-level windows but `except`; returns them.
std::vector<HWND> DisableThreadWindows(HWND except);
void EnableWindows(const std::vector<HWND>& windows);

}  // namespace vcl
