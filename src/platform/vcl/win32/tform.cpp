#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/tform.h"

#include <shellscalingapi.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/vcl/handler_guard.h"
#include "platform/vcl/tapplication.h"
#include "platform/vcl/win32/control_impl.h"
#include "platform/vcl/win32/form_window.h"
#include "platform/vcl/win32/message_loop.h"

namespace vcl {

struct TForm::Impl {
  std::unique_ptr<FormWindow> window;
  std::unique_ptr<TCanvas> canvas;
  // The windows disabled while the form is shown modally.
  std::vector<HWND> disabled;

  // Centred by the designed outer size, as the layout defines it, whatever the frame, on the
  // screen of the program's main window (the meter), in that screen's own pixels; then a
  // real frame larger than the designed one is brought inside the work area whole.
  void CentreOnScreen(const TForm& self) {
    const TForm* main = Application->MainForm();
    const HWND anchor = FormWindow::Of(main != nullptr ? *main : self).Handle();
    const HMONITOR monitor = MonitorFromWindow(anchor, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) return;
    const RECT area = info.rcWork;
    UINT dpi = 0;
    UINT dpiY = 0;
    if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpi, &dpiY))) {
      dpi = GetDpiForWindow(window->Handle());
    }
    const auto toScreen = [dpi](int layout) { return MulDiv(layout, static_cast<int>(dpi), 96); };
    const int width = toScreen(self.Width());
    const int height = toScreen(self.Height());
    MoveOuterTo(std::max<int>(area.left, area.left + (area.right - area.left - width) / 2),
                std::max<int>(area.top, area.top + (area.bottom - area.top - height) / 2));
    // Read back: the move may have brought the window to that screen's scale.
    const RECT outer = Outer();
    const LONG left = std::max(area.left, outer.left - std::max(0L, outer.right - area.right));
    const LONG top = std::max(area.top, outer.top - std::max(0L, outer.bottom - area.bottom));
    if (left != outer.left || top != outer.top) MoveOuterTo(left, top);
  }

  void MoveOuterTo(int left, int top) {
    SetWindowPos(window->Handle(), nullptr, left, top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  RECT Outer() const {
    RECT outer{};
    GetWindowRect(window->Handle(), &outer);
    return outer;
  }
};

FormWindow& FormWindow::Of(const TForm& form) { return *form.impl_->window; }

TForm::TForm() : impl_(std::make_unique<Impl>()) {
  Application->Initialize();
  impl_->window = std::make_unique<FormWindow>(*this);
  impl_->canvas = std::make_unique<TCanvas>(*impl_->window);
  NativeContainer::Attach(*this, impl_->window->Handle(), impl_->window.get(), this, nullptr);
}

TForm::~TForm() = default;

// The system's own handle: the wave-input device posts its buffers straight to it.
HWND TForm::Handle() const { return impl_->window->Handle(); }

void TForm::ApplyCaption() {
  SetWindowTextW(impl_->window->Handle(), win32::Wide(caption_).c_str());
}

// The layout's pixels are the window's at 96 dots per inch; a window placed on a screen of
// higher resolution keeps its screen position in the screen's own pixels.
int TForm::Left() const { return impl_->Outer().left; }

int TForm::Top() const { return impl_->Outer().top; }

void TForm::MoveOuterTo(int left, int top) { impl_->MoveOuterTo(left, top); }

std::vector<WorkArea> TForm::WorkAreas() const {
  std::vector<WorkArea> areas;
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (GetMonitorInfoW(monitor, &info)) {
          const RECT& work = info.rcWork;
          reinterpret_cast<std::vector<WorkArea>*>(data)->push_back(
              {static_cast<int>(work.left), static_cast<int>(work.top),
               static_cast<int>(work.right - work.left), static_cast<int>(work.bottom - work.top)});
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&areas));
  return areas;
}

WindowFrame TForm::Frame() const {
  const RECT outer = impl_->Outer();
  POINT client{0, 0};
  ClientToScreen(impl_->window->Handle(), &client);
  return {static_cast<int>(outer.right - outer.left),
          static_cast<int>(outer.bottom - outer.top),
          {static_cast<int>(client.x - outer.left), static_cast<int>(client.y - outer.top)}};
}

bool TForm::OtherCopyAt(ScreenPoint clientOrigin) const {
  struct Search {
    HWND own;
    std::wstring caption;
    POINT origin;
    bool found;
  } search{impl_->window->Handle(), win32::Wide(caption_), {clientOrigin.x, clientOrigin.y}, false};
  // Top-level windows of every process: the forms of another running copy among them.
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& found = *reinterpret_cast<Search*>(data);
        if (window == found.own || !IsWindowVisible(window)) return TRUE;
        wchar_t className[32] = {};
        if (GetClassNameW(window, className, 32) == 0 ||
            std::wstring_view(className) != FormWindowClass()) {
          return TRUE;
        }
        std::wstring caption(found.caption.size() + 2, L'\0');
        caption.resize(static_cast<std::size_t>(
            GetWindowTextW(window, caption.data(), static_cast<int>(caption.size()))));
        if (caption != found.caption) return TRUE;
        POINT corner{0, 0};
        ClientToScreen(window, &corner);
        if (corner.x != found.origin.x || corner.y != found.origin.y) return TRUE;
        found.found = true;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

int TForm::ClientWidth() const { return impl_->window->ClientWidth(); }

int TForm::ClientHeight() const { return impl_->window->ClientHeight(); }

void TForm::ApplyClientSize(int width, int height) { impl_->window->SetClientSize(width, height); }

void TForm::ApplyBorderStyle() { impl_->window->SetFrame(borderStyle_); }

void TForm::ApplyStayOnTop() { impl_->window->SetStayOnTop(stayOnTop_); }

bool TForm::Visible() const { return IsWindowVisible(impl_->window->Handle()) != FALSE; }

void TForm::CentreOnScreen() { impl_->CentreOnScreen(*this); }

void TForm::ShowOnScreen() { ShowWindow(impl_->window->Handle(), SW_SHOW); }

void TForm::Hide() { ShowWindow(impl_->window->Handle(), SW_HIDE); }

void TForm::Minimize() { ShowWindow(impl_->window->Handle(), SW_MINIMIZE); }

void TForm::BringToFront() { SetForegroundWindow(impl_->window->Handle()); }

void TForm::BeginModalShow() {
  // Application-modal: the program's other windows take no input meanwhile.
  impl_->disabled = DisableThreadWindows(impl_->window->Handle());
}

void TForm::RunMessagesUntil(const std::function<bool()>& done) {
  RunMessageLoopWhile([&done] { return !done(); });
}

void TForm::WakeModalLoop() { PostMessageW(impl_->window->Handle(), WM_NULL, 0, 0); }

void TForm::EndModalShow() {
  // Enabled again before the dialog goes, so that the system activates the meter, not
  // another program.
  EnableWindows(std::exchange(impl_->disabled, {}));
  Hide();
}

void TForm::Invalidate() { impl_->window->InvalidateAll(); }

TCanvas* TForm::Canvas() { return impl_->canvas.get(); }

bool TForm::PostWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return PostMessageW(impl_->window->Handle(), msg, wParam, lParam) != FALSE;
}

}  // namespace vcl
