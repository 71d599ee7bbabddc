#include "platform/winuser/winuser.h"

#include <cstring>
#include <map>
#include <mutex>

namespace {

// Handles are small integers in registration order, so FindWindowA finds the oldest
// window first, as a stacking order would.
struct WindowTable {
  std::mutex mutex;
  std::map<std::uintptr_t, WindowTarget*> windows;
  std::uintptr_t next = 0x100;
};

WindowTable& Table() {
  static WindowTable table;
  return table;
}

WindowTarget* Lookup(HWND hwnd) {
  auto& table = Table();
  const auto it = table.windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
  return it == table.windows.end() ? nullptr : it->second;
}

}  // namespace

HWND RegisterWindow(WindowTarget* window) {
  auto& table = Table();
  std::lock_guard lock(table.mutex);
  const auto id = table.next;
  table.next += 4;
  table.windows.emplace(id, window);
  return reinterpret_cast<HWND>(id);
}

void UnregisterWindow(HWND hwnd) {
  auto& table = Table();
  std::lock_guard lock(table.mutex);
  table.windows.erase(reinterpret_cast<std::uintptr_t>(hwnd));
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  std::lock_guard lock(Table().mutex);
  WindowTarget* window = Lookup(hwnd);
  if (window == nullptr) return FALSE;
  window->PostWindowMessage(msg, wParam, lParam);
  return TRUE;
}

HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
  if (className != nullptr || windowName == nullptr) return nullptr;
  std::map<std::uintptr_t, WindowTarget*> windows;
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
