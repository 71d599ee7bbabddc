#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/tcontrol.h"

#include <algorithm>

#include "platform/vcl/handler_guard.h"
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
    : container(&NativeContainer::Of(*parentControl)),
      form(container->form),
      parentForm(container->parentForm) {
  window = CreateWindowExW(exStyle, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                           container->window, nullptr, GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowSubclass(window, AnswerScreenReaders, 0, reinterpret_cast<DWORD_PTR>(this));
  form->AddControl(this);
  font.OnChange = [this] { ApplyFont(); };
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
  if (colorSet) return win32::ColorRef(color);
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
  SetTextColor(dc, win32::ColorRef(font.Color()));
  SetBkColor(dc, BackgroundColor());
  return Background();
}

void TControl::Impl::ApplyBounds() {
  SetWindowPos(window, nullptr, form->ToDevice(left), form->ToDevice(top),
               form->ToDevice(left + width) - form->ToDevice(left),
               form->ToDevice(top + height) - form->ToDevice(top), SWP_NOZORDER | SWP_NOACTIVATE);
}

void TControl::Impl::ApplyFont() {
  const TFontStyles style = font.Style();
  nativeFont.Reset(CreateFontW(-form->ToDevice(font.Height()), 0, 0, 0,
                               (style & fsBold) != 0 ? FW_BOLD : FW_NORMAL, (style & fsItalic) != 0,
                               (style & fsUnderline) != 0, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               DEFAULT_PITCH | FF_DONTCARE, win32::Wide(font.Name()).c_str()));
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(nativeFont.get()), TRUE);
  TextChanged();
  InvalidateRect(window, nullptr, TRUE);
}

void TControl::Impl::InvalidateOnForm(int areaLeft, int areaTop, int areaWidth, int areaHeight) {
  // Only controls placed on the form itself are drawn over its face.
  if (container->owner == nullptr) form->InvalidateClient(areaLeft, areaTop, areaWidth, areaHeight);
}

void TControl::Impl::SetText(const std::string& text) {
  SetWindowTextW(window, win32::Wide(text).c_str());
  // Some systems' static controls draw a new text at once, outside their paint; the paint
  // that follows is the control's own, as everywhere else.
  InvalidateRect(window, nullptr, TRUE);
}

void TControl::Impl::Clicked() {
  if (owner == nullptr) return;
  if (auto handler = owner->OnClick) RunHandler([&] { handler(owner); });
}

void TControl::Impl::ChangeStyle(DWORD clear, DWORD set) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>((style & ~clear) | set));
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  InvalidateRect(window, nullptr, TRUE);
}

TControl::TControl(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) { impl_->owner = this; }

TControl::~TControl() = default;

int TControl::Left() const { return impl_->left; }

void TControl::SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }

int TControl::Top() const { return impl_->top; }

void TControl::SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }

int TControl::Width() const { return impl_->width; }

void TControl::SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }

int TControl::Height() const { return impl_->height; }

void TControl::SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }

void TControl::SetBounds(int left, int top, int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (left == impl_->left && top == impl_->top && width == impl_->width && height == impl_->height)
    return;
  impl_->left = left;
  impl_->top = top;
  impl_->width = width;
  impl_->height = height;
  impl_->ApplyBounds();
}

bool TControl::Visible() const { return impl_->visible; }

void TControl::SetVisible(bool visible) {
  if (visible == impl_->visible) return;
  impl_->visible = visible;
  ShowWindow(impl_->window, visible ? SW_SHOWNA : SW_HIDE);
}

bool TControl::Enabled() const { return impl_->enabled; }

void TControl::SetEnabled(bool enabled) {
  if (enabled == impl_->enabled) return;
  impl_->enabled = enabled;
  EnableWindow(impl_->window, enabled ? TRUE : FALSE);
}

TColor TControl::Color() const { return impl_->color; }

void TControl::SetColor(TColor color) {
  if (impl_->colorSet && color == impl_->color) return;
  impl_->color = color;
  impl_->colorSet = true;
  InvalidateRect(impl_->window, nullptr, TRUE);
}

TFont* TControl::Font() { return &impl_->font; }

}  // namespace vcl
