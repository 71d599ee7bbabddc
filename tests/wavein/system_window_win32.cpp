/*
 * Creates a hidden window whose messages reach a C++ receiver, and runs the message loop that
 * delivers them. The constructor passes the object to the window procedure, which keeps it in the
 * window's user data and calls Receive for the forwarded range. Posted messages arrive only while
 * the creating thread runs HandleMessagesFor or another message loop.
 */
#include <windows.h>

#include <stdexcept>

#include "system_window.h"

namespace {

// The multimedia messages (MM_WIM_OPEN 0x3BE and after) and the few the tests post beside
// them; everything else is the window's own business.
constexpr UINT kFirstForwarded = 0x3B0;
constexpr UINT kLastForwarded = 0x3CF;

LRESULT CALLBACK Procedure(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  // Null until WM_NCCREATE has stored the object, and again once the destructor clears it; such
  // messages take the default path.
  auto* self = reinterpret_cast<SystemWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self != nullptr && msg >= kFirstForwarded && msg <= kLastForwarded) {
    self->Receive(msg, wParam, lParam);
    return 0;
  }
  return DefWindowProcW(window, msg, wParam, lParam);
}

const wchar_t* WindowClass() {
  // The static initialiser registers the class once per process, however many windows are made.
  static const wchar_t* name = [] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"SonabarTestMessages";
    RegisterClassW(&windowClass);
    return windowClass.lpszClassName;
  }();
  return name;
}

}  // namespace

SystemWindow::SystemWindow(Receiver receive) : receive_(std::move(receive)) {
  handle_ = CreateWindowExW(0, WindowClass(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleW(nullptr), this);
  if (handle_ == nullptr) throw std::runtime_error("no message window");
}

SystemWindow::~SystemWindow() {
  // Cleared first, because DestroyWindow sends messages to the procedure before it returns.
  SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
  DestroyWindow(handle_);
}

void SystemWindow::HandleMessagesFor(std::chrono::milliseconds time) {
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(time.count());
  for (;;) {
    MSG message;
    bool handled = false;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
      handled = true;
    }
    const ULONGLONG now = GetTickCount64();
    // A time of zero makes one pass without waiting.
    if (handled || now >= deadline) return;
    // Waking does not prove a posted message: PeekMessageW delivers sent ones itself and returns
    // false, so the loop waits again for the remainder.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
  }
}
