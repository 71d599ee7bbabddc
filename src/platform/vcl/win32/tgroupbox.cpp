#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/control_factory.h"
#include "platform/vcl/win32/control_impl.h"
#include "platform/vcl/win32/form_window.h"

namespace vcl {

namespace {

// A holder of our own class, so that the controls in it report to us, with the system's
// group box drawn inside it as its frame and caption.
struct GroupBoxImpl : TControl::Impl {
  explicit GroupBoxImpl(TWinControl* parent)
      : Impl(parent, PanelWindowClass(), WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT) {
    frame = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, 0, 0, 0,
                            window, nullptr, GetModuleHandleW(nullptr), nullptr);
    FontToFrame();
  }

  bool OwnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    switch (msg) {
      case WM_SIZE:
        MoveWindow(frame, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return false;
      case WM_ERASEBKGND: {
        RECT area;
        GetClientRect(window, &area);
        FillRect(reinterpret_cast<HDC>(wParam), &area, Background());
        result = 1;
        return true;
      }
      case WM_CTLCOLORSTATIC:
      case WM_CTLCOLORBTN:
        result = reinterpret_cast<LRESULT>(ControlColor(reinterpret_cast<HDC>(wParam)));
        return true;
      case WM_RBUTTONDOWN:
      case WM_LBUTTONDOWN:
      case WM_MBUTTONDOWN:
        result = 0;
        return true;
      default:
        return false;
    }
  }

  void ApplyNativeFont() override {
    Impl::ApplyNativeFont();
    // The base's constructor applies the font before the frame exists.
    if (frame != nullptr) FontToFrame();
  }
  void FontToFrame() {
    SendMessageW(frame, WM_SETFONT, reinterpret_cast<WPARAM>(nativeFont.get()), TRUE);
  }
  void ApplyText(const std::string& text) override {
    SetWindowTextW(frame, win32::Wide(text).c_str());
  }

  HWND frame = nullptr;
};

}  // namespace

std::unique_ptr<ControlHooks> NewGroupBox(TWinControl* parent) {
  return std::make_unique<GroupBoxImpl>(parent);
}

}  // namespace vcl
