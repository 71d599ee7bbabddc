#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/control_factory.h"
#include "platform/vcl/win32/control_impl.h"
#include "platform/vcl/win32/form_window.h"

namespace vcl {

namespace {

UINT EdgeOf(TBevelCut bevel, bool outer) {
  if (bevel == bvNone) return 0;
  if (outer) return bevel == bvRaised ? BDR_RAISEDOUTER : BDR_SUNKENOUTER;
  return bevel == bvRaised ? BDR_RAISEDINNER : BDR_SUNKENINNER;
}

// A window of our own class: it paints its colour and bevels, holds controls (keyboard
// navigation goes into it), takes the presses that land on it and reports a left click, so
// a colour swatch can be clicked.
struct PanelImpl : TControl::Impl {
  explicit PanelImpl(TWinControl* parent)
      : Impl(parent, PanelWindowClass(), WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT) {}

  void Draw(HDC dc) {
    RECT area;
    GetClientRect(window, &area);
    FillRect(dc, &area, Background());
    // Two bevels draw as a frame two pixels wide.
    if (const UINT edge = EdgeOf(state.bevelOuter, true) | EdgeOf(state.bevelInner, false);
        edge != 0) {
      DrawEdge(dc, &area, edge, BF_RECT);
    }
  }

  bool OwnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    switch (msg) {
      case WM_ERASEBKGND:
        result = 1;
        return true;
      case WM_PAINT: {
        PAINTSTRUCT paint;
        Draw(BeginPaint(window, &paint));
        EndPaint(window, &paint);
        result = 0;
        return true;
      }
      case WM_PRINTCLIENT:
        Draw(reinterpret_cast<HDC>(wParam));
        result = 0;
        return true;
      case WM_LBUTTONDOWN:
        pressed = true;
        SetCapture(window);
        result = 0;
        return true;
      case WM_LBUTTONUP: {
        if (!pressed) return false;
        pressed = false;
        ReleaseCapture();
        RECT area;
        GetClientRect(window, &area);
        const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (PtInRect(&area, at)) Clicked();
        result = 0;
        return true;
      }
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
        result = 0;
        return true;
      default:
        return false;
    }
  }

  void ApplyBevels() override { InvalidateRect(window, nullptr, TRUE); }

  bool pressed = false;
};

}  // namespace

std::unique_ptr<ControlHooks> NewPanel(TWinControl* parent) {
  return std::make_unique<PanelImpl>(parent);
}

}  // namespace vcl
