#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/tapplication.h"

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/vcl/close_origin.h"
#include "platform/vcl/win32/app_session.h"
#include "platform/vcl/win32/form_window.h"
#include "platform/vcl/win32/message_loop.h"

namespace vcl {

namespace {

// The main form's window, for the console's close requests, which come on a thread of
// their own.
std::atomic<HWND> g_mainWindow{nullptr};

// Signalled when the work run aside now has ended; null while none runs.
std::atomic<HANDLE> g_workDone{nullptr};

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using OwnedHandle = std::unique_ptr<void, HandleCloser>;

std::system_error SystemError(const char* what, DWORD code = GetLastError()) {
  return std::system_error(static_cast<int>(code), std::system_category(), what);
}

BOOL WINAPI ConsoleCloseRequest(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: {
      const HWND main = g_mainWindow.load();
      if (main == nullptr) return FALSE;
      BeginSystemClose();
      PostMessageW(main, WM_CLOSE, 0, 0);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// Per-monitor DPI awareness (v2) for programs started without the manifest that declares it.
void BecomeDpiAware() {
  using SetContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
  if (auto set = reinterpret_cast<SetContext>(reinterpret_cast<void*>(
          GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")))) {
    set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  }
}

}  // namespace

struct TApplication::Impl {};

TApplication::TApplication() : impl_(std::make_unique<Impl>()) {}

TApplication::~TApplication() { Shutdown(); }

void TApplication::StartToolkit() {
  BecomeDpiAware();
  SetConsoleCtrlHandler(ConsoleCloseRequest, TRUE);
  // Screen readers get the controls' objects through COM, and the colour dialog wants it too;
  // a thread that has COM already keeps what it has.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

void TApplication::SetIcon(const std::string&) {
  // Every window class carries the icon of the program's resources.
  Initialize();
}

void TApplication::FormAdopted(TForm& form) {
  if (&form == mainForm_) {
    g_mainWindow = FormWindow::Of(form).Handle();
  } else {
    // The main window owns the others (the settings): one taskbar button for the program,
    // and they stay above it, also when it stays on top of every other window.
    SetWindowLongPtrW(FormWindow::Of(form).Handle(), GWLP_HWNDPARENT,
                      reinterpret_cast<LONG_PTR>(FormWindow::Of(*mainForm_).Handle()));
  }
}

void TApplication::RunMainLoop() {
  RunMessageLoopWhile([] { return true; });
}

void TApplication::WakeLoops() {
  // Whichever loop waits gets a message, and sees the end.
  PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
}

void TApplication::ProcessMessages() { DispatchWaitingMessages(); }

void TApplication::RunAside(const std::function<void()>& work) {
  const OwnedHandle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (done.get() == nullptr) throw SystemError("Cannot wait for work run aside");
  std::exception_ptr error;
  std::thread worker([&] {
    // Below the GUI thread, so that on a busy machine the meter's buffers come first.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    try {
      work();
    } catch (...) {
      error = std::current_exception();
    }
    SetEvent(done.get());
  });
  g_workDone = done.get();
  // Posted messages (the meter's buffers), timers, paints and sent messages are handled
  // meanwhile; the user's keys and clicks stay queued until the work is done.
  constexpr UINT kNotInput = QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_SENDMESSAGE;
  HANDLE waitOn = done.get();
  DWORD woke = WAIT_FAILED;
  while ((woke = MsgWaitForMultipleObjects(1, &waitOn, FALSE, INFINITE, kNotInput)) ==
         WAIT_OBJECT_0 + 1) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0,
                        PM_REMOVE | PM_QS_POSTMESSAGE | PM_QS_PAINT | PM_QS_SENDMESSAGE)) {
      if (message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message.wParam));
        break;
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  const DWORD waitError = GetLastError();
  // The work's thread may not outlive what it works on, whatever the wait said.
  worker.join();
  g_workDone = nullptr;
  if (woke != WAIT_OBJECT_0) {
    throw SystemError("The wait for work run aside failed", waitError);
  }
  if (error) std::rethrow_exception(error);
}

void TApplication::AskToCloseLater(TForm& form) {
  PostMessageW(FormWindow::Of(form).Handle(), WM_CLOSE, 0, 0);
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, int flags) {
  Initialize();
  // Owned by the window the user sees on top (the settings, or the meter), so the box opens
  // above it even when it stays on top of every other window. A box before any window is
  // shown stands on its own, with its own taskbar button.
  HWND owner = GetActiveWindow();
  if (owner == nullptr || !IsWindowVisible(owner)) owner = g_mainWindow.load();
  if (owner != nullptr && !IsWindowVisible(owner)) owner = nullptr;
  // Application-modal: every window of the program is disabled while the box is open (the
  // owner by the box itself, which enables it again in time to take the activation back);
  // messages posted to them are still handled by the box's own loop.
  const std::vector<HWND> disabled = DisableThreadWindows(owner);
  MessageBoxW(owner, win32::Wide(text).c_str(), win32::Wide(caption).c_str(),
              static_cast<UINT>(flags) | MB_OK | (owner != nullptr ? MB_APPLMODAL : MB_TASKMODAL) |
                  MB_SETFOREGROUND);
  EnableWindows(disabled);
  return IDOK;
}

void TApplication::ReleaseToolkit() { g_mainWindow = nullptr; }

HICON ApplicationIcon(bool large) {
  const int size = GetSystemMetrics(large ? SM_CXICON : SM_CXSMICON);
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                       size, size, LR_DEFAULTCOLOR | LR_SHARED));
}

void EndSession() {
  BeginSystemClose();
  // Work run aside (a settings save) ends before the program does, which would cut it.
  if (HANDLE work = g_workDone.load()) {
    WaitForSingleObject(work, INFINITE);
    Application->EndWorkAside();
  }
  TForm* main = Application->MainForm();
  if (main == nullptr) Halt(0);
  main->Close();
  // The drain takes three buffers; a device that never returns them must not hold up the
  // user's logout for ever.
  const ULONGLONG deadline = GetTickCount64() + 5000;
  const UINT_PTR tick = SetTimer(nullptr, 0, 100, nullptr);
  RunMessageLoopWhile([deadline] { return GetTickCount64() < deadline; });
  KillTimer(nullptr, tick);
  Halt(0);
}

}  // namespace vcl
