#include "platform/winuser/winuser.h"

#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// Our top-level windows in registration order, so that FindWindowA finds the oldest window
// first, as a stacking order would. Handles are small numbers handed out here, or the
// handles the system gave the windows where it has them.
struct WindowTable {
  std::mutex mutex;
  std::vector<std::pair<std::uintptr_t, WindowTarget*>> windows;
  std::uintptr_t next = 0x100;
};

WindowTable& Table() {
  static WindowTable table;
  return table;
}

WindowTarget* Lookup(HWND hwnd) {
  for (const auto& [id, window] : Table().windows) {
    if (id == reinterpret_cast<std::uintptr_t>(hwnd)) return window;
  }
  return nullptr;
}

}  // namespace

HWND RegisterWindow(WindowTarget* window) {
  auto& table = Table();
  std::lock_guard lock(table.mutex);
  const auto id = table.next;
  table.next += 4;
  table.windows.emplace_back(id, window);
  return reinterpret_cast<HWND>(id);
}

HWND RegisterWindow(WindowTarget* window, HWND systemHandle) {
  auto& table = Table();
  std::lock_guard lock(table.mutex);
  table.windows.emplace_back(reinterpret_cast<std::uintptr_t>(systemHandle), window);
  return systemHandle;
}

void UnregisterWindow(HWND hwnd) {
  auto& table = Table();
  std::lock_guard lock(table.mutex);
  std::erase_if(table.windows, [hwnd](const auto& entry) {
    return entry.first == reinterpret_cast<std::uintptr_t>(hwnd);
  });
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  std::lock_guard lock(Table().mutex);
  WindowTarget* window = Lookup(hwnd);
  if (window == nullptr) return FALSE;
  return window->PostWindowMessage(msg, wParam, lParam) ? TRUE : FALSE;
}

HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
  if (className != nullptr || windowName == nullptr) return nullptr;
  std::vector<std::pair<std::uintptr_t, WindowTarget*>> windows;
  {
    std::lock_guard lock(Table().mutex);
    windows = Table().windows;
  }
  for (const auto& [id, window] : windows) {
    if (window->WindowCaption() == windowName) return reinterpret_cast<HWND>(id);
  }
  return nullptr;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int, int, int, int, UINT flags) {
  if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) return FALSE;
  if (insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST) return FALSE;
  WindowTarget* window = nullptr;
  {
    std::lock_guard lock(Table().mutex);
    window = Lookup(hwnd);
  }
  if (window == nullptr) return FALSE;
  window->SetStayOnTop(insertAfter == HWND_TOPMOST);
  return TRUE;
}
