/*
 * Pumps the thread's messages, either waiting for them while a condition holds or only emptying
 * the queue. Both ways go through Dispatch and end once WM_QUIT arrives. For modal forms,
 * DisableThreadWindows blocks the other windows and its result goes to EnableWindows afterwards.
 */
#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/win32/message_loop.h"

#include "platform/vcl/tapplication.h"

namespace vcl {

namespace {

void Dispatch(MSG& message) {
  // Tab, Enter and Escape move and press within the form that has the keyboard.
  const HWND active = GetActiveWindow();
  // True means the message has been dealt with, so dispatching it again would deliver it twice.
  if (active != nullptr && IsDialogMessageW(active, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace

void RunMessageLoopWhile(const std::function<bool()>& keepGoing) {
  MSG message;
  while (keepGoing() && !Application->Terminated()) {
    // Blocks until a message comes, so a change in `keepGoing` is noticed only after one has been
    // handled.
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      // WM_QUIT belongs to the outermost loop.
      PostQuitMessage(static_cast<int>(message.wParam));
      Application->Terminate();
      return;
    }
    if (got < 0) return;
    Dispatch(message);
  }
}

void DispatchWaitingMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      Application->Terminate();
      return;
    }
    Dispatch(message);
  }
}

std::vector<HWND> DisableThreadWindows(HWND except) {
  struct Collect {
    HWND except;
    std::vector<HWND> windows;
  } collect{except, {}};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        auto& found = *reinterpret_cast<Collect*>(data);
        // Windows already disabled are left out, so a nested modal form does not enable what an
        // outer one blocked.
        if (window != found.except && IsWindowVisible(window) && IsWindowEnabled(window)) {
          found.windows.push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&collect));
  for (HWND window : collect.windows) EnableWindow(window, FALSE);
  return collect.windows;
}

void EnableWindows(const std::vector<HWND>& windows) {
  for (HWND window : windows) {
    // A window may have been destroyed in the meantime.
    if (IsWindow(window)) EnableWindow(window, TRUE);
  }
}

}  // namespace vcl
