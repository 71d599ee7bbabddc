#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/tcontrol.h"

#include "platform/vcl/win32/colors.h"
#include "platform/vcl/win32/control_impl.h"
#include "platform/vcl/win32/form_window.h"
#include "platform/vcl/win32/system_boundary.h"

namespace vcl {

namespace {

// Every control answers a screen reader's request for its object itself, so the name and
// value the program gave it are read, whatever the control's class.
LRESULT CALLBACK AnswerScreenReaders(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR data) {
  if (msg == WM_GETOBJECT) {
    const auto* control = reinterpret_cast<const TControl::Impl*>(data);
    const LRESULT answer = AtSystemBoundary<LRESULT>(
        window, 0, [&] { return win32::AnswerGetObject(window, wParam, lParam, control->spoken); });
    if (answer != 0) return answer;
  }
  return DefSubclassProc(window, msg, wParam, lParam);
}

}  // namespace

TWinControl::TWinControl() : container_(std::make_unique<NativeContainer>()) {}

TWinControl::~TWinControl() = default;

void NativeContainer::Attach(TWinControl& holder, HWND window, FormWindow* form, TForm* parentForm,
                             const TControl::Impl* owner) {
  holder.container_->window = window;
  holder.container_->form = form;
  holder.container_->parentForm = parentForm;
  holder.container_->owner = owner;
}

const NativeContainer& NativeContainer::Of(const TWinControl& holder) { return *holder.container_; }

TControl::Impl::Impl(TWinControl* parentControl, const wchar_t* windowClass, DWORD style,
                     DWORD exStyle)
    : container(&NativeContainer::Of(*parentControl)), form(container->form) {
  parentForm = container->parentForm;
  window = CreateWindowExW(exStyle, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                           container->window, nullptr, GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowSubclass(window, AnswerScreenReaders, 0, reinterpret_cast<DWORD_PTR>(this));
  form->AddControl(this);
  ApplyFont();
}

TControl::Impl::~Impl() {
  form->RemoveControl(this);
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  RemoveWindowSubclass(window, AnswerScreenReaders, 0);
  // An announcement still waiting must not fire for a control that is gone.
  KillTimer(window, kAnnouncementTimer);
  DestroyWindow(window);
}

TControl::Impl* TControl::Impl::FromWindow(HWND child) {
  if (child == nullptr) return nullptr;
  // Only our own children carry us: the system's controls leave their user data alone,
  // and a window of another program is never a child of ours.
  return reinterpret_cast<Impl*>(GetWindowLongPtrW(child, GWLP_USERDATA));
}

COLORREF TControl::Impl::BackgroundColor() const {
  if (state.colorSet) return win32::ColorRef(state.color);
  if (container->owner != nullptr) return container->owner->BackgroundColor();
  return win32::ColorRef(parentForm != nullptr ? parentForm->Color() : clBtnFace);
}

HBRUSH TControl::Impl::Background() const {
  const COLORREF wanted = BackgroundColor();
  if (brush.get() == nullptr || brushColor != wanted) {
    brush.Reset(CreateSolidBrush(wanted));
    brushColor = wanted;
  }
  return brush.get();
}

HBRUSH TControl::Impl::ControlColor(HDC dc) {
  SetTextColor(dc, win32::ColorRef(state.font.Color()));
  SetBkColor(dc, BackgroundColor());
  return Background();
}

void TControl::Impl::ApplyBounds() {
  const int left = state.left, top = state.top;
  SetWindowPos(window, nullptr, form->ToDevice(left), form->ToDevice(top),
               form->ToDevice(left + state.width) - form->ToDevice(left),
               form->ToDevice(top + state.height) - form->ToDevice(top) + DroppedHeight(),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void TControl::Impl::ApplyVisible() { ShowWindow(window, state.visible ? SW_SHOWNA : SW_HIDE); }

void TControl::Impl::ApplyEnabled() { EnableWindow(window, state.enabled ? TRUE : FALSE); }

// The colour is handed out when the control asks for it (WM_CTLCOLOR*, or its own paint).
void TControl::Impl::ApplyColor() { InvalidateRect(window, nullptr, TRUE); }

void TControl::Impl::ApplyNativeFont() {
  const TFont& font = state.font;
  const TFontStyles style = font.Style();
  nativeFont.Reset(CreateFontW(-form->ToDevice(font.Height()), 0, 0, 0,
                               (style & fsBold) != 0 ? FW_BOLD : FW_NORMAL, (style & fsItalic) != 0,
                               (style & fsUnderline) != 0, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               DEFAULT_PITCH | FF_DONTCARE, win32::Wide(font.Name()).c_str()));
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(nativeFont.get()), TRUE);
  InvalidateRect(window, nullptr, TRUE);
}

void TControl::Impl::InvalidateOnForm(int areaLeft, int areaTop, int areaWidth, int areaHeight) {
  // Only controls placed on the form itself are drawn over its face.
  if (container->owner == nullptr) form->InvalidateClient(areaLeft, areaTop, areaWidth, areaHeight);
}

void TControl::Impl::ApplyText(const std::string& text) {
  SetWindowTextW(window, win32::Wide(text).c_str());
  // Some systems' static controls draw a new text at once, outside their paint; the paint
  // that follows is the control's own, as everywhere else.
  InvalidateRect(window, nullptr, TRUE);
}

void TControl::Impl::ChangeStyle(DWORD clear, DWORD set) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>((style & ~clear) | set));
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  InvalidateRect(window, nullptr, TRUE);
}

void TControl::Impl::HoldControls(TWinControl& holder) {
  NativeContainer::Attach(holder, window, form, parentForm, this);
}

TControl::Impl& TControl::Base() const { return static_cast<Impl&>(*hooks_); }

}  // namespace vcl
