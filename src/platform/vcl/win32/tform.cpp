#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/tform.h"

#include <shellscalingapi.h>

#include <algorithm>
#include <map>

#include "platform/vcl/handler_guard.h"
#include "platform/vcl/tapplication.h"
#include "platform/vcl/win32/control_impl.h"
#include "platform/vcl/win32/form_window.h"
#include "platform/vcl/win32/message_loop.h"

namespace vcl {

struct TForm::Impl {
  std::unique_ptr<FormWindow> window;
  std::unique_ptr<TCanvas> canvas;
  HWND handle = nullptr;
  std::string caption;
  TColor color = clBtnFace;
  TFormBorderStyle borderStyle = bsSizeable;
  TFormStyle formStyle = fsNormal;
  TPosition position = poDesigned;
  bool placed = false;
  bool modal = false;
  TModalResult modalResult = mrNone;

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
  // The system's own handle: the wave-input device posts its buffers straight to it.
  impl_->handle = RegisterWindow(this, impl_->window->Handle());
}

TForm::~TForm() {
  // No thread may post to the window once it starts to go away.
  UnregisterWindow(impl_->handle);
}

HWND TForm::Handle() const { return impl_->handle; }

std::string TForm::Caption() const { return impl_->caption; }

void TForm::SetCaption(const std::string& caption) {
  if (caption == impl_->caption) return;
  impl_->caption = caption;
  SetWindowTextW(impl_->window->Handle(), win32::Wide(caption).c_str());
}

TColor TForm::Color() const { return impl_->color; }

void TForm::SetColor(TColor color) {
  if (color == impl_->color) return;
  impl_->color = color;
  impl_->window->InvalidateAll();
}

// The layout's pixels are the window's at 96 dots per inch; a window placed on a screen of
// higher resolution keeps its screen position in the screen's own pixels.
int TForm::Left() const { return impl_->Outer().left; }

void TForm::SetLeft(int left) {
  if (left == Left()) return;
  impl_->MoveOuterTo(left, Top());
}

int TForm::Top() const { return impl_->Outer().top; }

void TForm::SetTop(int top) {
  if (top == Top()) return;
  impl_->MoveOuterTo(Left(), top);
}

void TForm::MoveTo(int left, int top) {
  if (left == Left() && top == Top()) return;
  impl_->MoveOuterTo(left, top);
}

int TForm::ClientWidth() const { return impl_->window->ClientWidth(); }

void TForm::SetClientWidth(int width) {
  width = std::max(width, 0);
  if (width == ClientWidth()) return;
  impl_->window->SetClientSize(width, ClientHeight());
}

int TForm::ClientHeight() const { return impl_->window->ClientHeight(); }

void TForm::SetClientHeight(int height) {
  height = std::max(height, 0);
  if (height == ClientHeight()) return;
  impl_->window->SetClientSize(ClientWidth(), height);
}

TFormBorderStyle TForm::BorderStyle() const { return impl_->borderStyle; }

void TForm::SetBorderStyle(TFormBorderStyle style) {
  if (style == impl_->borderStyle) return;
  impl_->borderStyle = style;
  impl_->window->SetFrame(style);
}

TFormStyle TForm::FormStyle() const { return impl_->formStyle; }

void TForm::SetFormStyle(TFormStyle style) {
  if (style == impl_->formStyle) return;
  impl_->formStyle = style;
  SetStayOnTop(style == fsStayOnTop);
}

TPosition TForm::Position() const { return impl_->position; }

void TForm::SetPosition(TPosition position) { impl_->position = position; }

bool TForm::Visible() const { return IsWindowVisible(impl_->window->Handle()) != FALSE; }

void TForm::Show() {
  if (!impl_->placed) {
    impl_->placed = true;
    if (impl_->position == poScreenCenter) impl_->CentreOnScreen(*this);
  }
  ShowWindow(impl_->window->Handle(), SW_SHOW);
}

void TForm::Hide() { ShowWindow(impl_->window->Handle(), SW_HIDE); }

void TForm::Close() {
  if (impl_->modal) {
    SetModalResult(mrCancel);
    return;
  }
  const TCloseAction action = RunCloseHandlers();
  if (action == caNone) return;
  if (Application->MainForm() == this) {
    Hide();
    Application->Terminate();
  } else if (action == caMinimize) {
    ShowWindow(impl_->window->Handle(), SW_MINIMIZE);
  } else {
    // caFree hides too: the application frees its forms when the program ends.
    Hide();
  }
}

TModalResult TForm::ShowModal() {
  impl_->modalResult = mrNone;
  impl_->modal = true;
  // Application-modal: the program's other windows take no input meanwhile.
  const std::vector<HWND> disabled = DisableThreadWindows(impl_->window->Handle());
  Show();
  SetForegroundWindow(impl_->window->Handle());
  for (;;) {
    RunMessageLoopWhile([this] { return impl_->modalResult == mrNone; });
    if (Application->Terminated()) {
      impl_->modalResult = mrCancel;
      break;
    }
    if (RunCloseHandlers() != caNone) break;
    impl_->modalResult = mrNone;
  }
  // Enabled again before the dialog goes, so that the system activates the meter, not
  // another program.
  EnableWindows(disabled);
  Hide();
  impl_->modal = false;
  return impl_->modalResult;
}

bool TForm::ShownModally() const { return impl_->modal; }

TModalResult TForm::ModalResult() const { return impl_->modalResult; }

void TForm::SetModalResult(TModalResult result) {
  impl_->modalResult = result;
  // Wakes the modal loop to look at it.
  if (result != mrNone && impl_->modal) PostMessageW(impl_->window->Handle(), WM_NULL, 0, 0);
}

void TForm::Invalidate() { impl_->window->InvalidateAll(); }

TCanvas* TForm::Canvas() { return impl_->canvas.get(); }

bool TForm::PostWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return PostMessageW(impl_->window->Handle(), msg, wParam, lParam) != FALSE;
}

void TForm::SetStayOnTop(bool onTop) {
  // Applied even when unchanged: another window that has since taken the top of the
  // topmost band is answered by raising this one above it again.
  impl_->window->SetStayOnTop(onTop);
}

}  // namespace vcl
