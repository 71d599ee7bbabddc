/*
 * Keeps a table of window handles and the WindowTarget objects behind them, and posts messages
 * through it. One mutex covers registering, unregistering and posting, so once UnregisterWindow
 * returns, no post is still using that window.
 */
#include "platform/winuser/winuser.h"

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// Our top-level windows under small numbers handed out here.
struct WindowTable {
  std::mutex mutex;
  std::vector<std::pair<std::uintptr_t, WindowTarget*>> windows;
  // Handles run 0x100, 0x104, 0x108 and are not given out again after unregistering, so an old
  // handle finds nothing instead of a newer window.
  std::uintptr_t next = 0x100;
};

WindowTable& Table() {
  static WindowTable table;
  return table;
}

// The caller must hold the table's mutex.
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

void UnregisterWindow(HWND hwnd) {
  auto& table = Table();
  std::lock_guard lock(table.mutex);
  std::erase_if(table.windows, [hwnd](const auto& entry) {
    return entry.first == reinterpret_cast<std::uintptr_t>(hwnd);
  });
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Held through PostWindowMessage as well, so an implementation must not call back into these
  // functions on the same thread: the mutex is not recursive.
  std::lock_guard lock(Table().mutex);
  WindowTarget* window = Lookup(hwnd);
  if (window == nullptr) return FALSE;
  return window->PostWindowMessage(msg, wParam, lParam) ? TRUE : FALSE;
}
