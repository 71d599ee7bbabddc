// Where a running program's window stands, asked from another process as the system sees
// it: the window whose caption is the first argument, its outer rectangle, the work area of
// the screen it is on, that screen's dots per inch and the caption of the window that owns
// it, on one line:
//
//   window_place.exe "Sonabar"
//   left top right bottom | work-left work-top work-right work-bottom | dpi | owner caption
//
// Exit code 1 when no such window is shown.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/text/utf16.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_place.exe CAPTION\n");
    return 2;
  }
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  const HWND window = FindWindowW(nullptr, Utf8ToUtf16(argv[1]).c_str());
  if (window == nullptr || !IsWindowVisible(window)) return 1;
  RECT outer;
  GetWindowRect(window, &outer);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  std::wstring owner(256, L'\0');
  const HWND ownerWindow = GetWindow(window, GW_OWNER);
  owner.resize(ownerWindow != nullptr
                   ? static_cast<std::size_t>(GetWindowTextW(ownerWindow, owner.data(), 256))
                   : 0);
  const RECT& work = monitor.rcWork;
  std::printf("%ld %ld %ld %ld | %ld %ld %ld %ld | %u | %s\n", outer.left, outer.top, outer.right,
              outer.bottom, work.left, work.top, work.right, work.bottom, GetDpiForWindow(window),
              Utf16ToUtf8(owner).c_str());
  return 0;
}
