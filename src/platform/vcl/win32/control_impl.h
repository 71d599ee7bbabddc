// What a control keeps behind its public face on Windows: its child window (a standard
// USER32 control, or a panel of ours), its place in client pixels, its colour and font, and
// the notifications its parent window hands on to it.
#pragma once

#include "platform/vcl/win32/windows_api.h"

#include <string>

#include "platform/vcl/announcement_pacer.h"
#include "platform/vcl/control_hooks.h"
#include "platform/vcl/tcontrol.h"
#include "platform/vcl/win32/accessible_proxy.h"
#include "platform/vcl/win32/gdi_handles.h"

namespace vcl {

class FormWindow;

// Our timer on a control's window that tells a screen reader of a value held back by the
// pace; its procedure runs it, so the control's own window procedure never sees it.
inline constexpr UINT_PTR kAnnouncementTimer = 0x534E;

// The window a container puts its controls in, and the form it is on (or is).
struct NativeContainer {
  HWND window = nullptr;
  FormWindow* form = nullptr;
  TForm* parentForm = nullptr;
  // The container's background, for the controls that show it.
  const TControl::Impl* owner = nullptr;

  static void Attach(TWinControl& holder, HWND window, FormWindow* form, TForm* parentForm,
                     const TControl::Impl* owner);
  static const NativeContainer& Of(const TWinControl& holder);
};

struct TControl::Impl : ControlHooks {
  // Creates the child window of `windowClass` with `style` (WS_CHILD | WS_VISIBLE added).
  Impl(TWinControl* parent, const wchar_t* windowClass, DWORD style, DWORD exStyle = 0);
  ~Impl() override;

  // The control behind a child window of ours, or null.
  static Impl* FromWindow(HWND window);

  // A notification from the control (BN_CLICKED, EN_CHANGE, STN_CLICKED...).
  virtual void Command(WORD /*code*/) {}
  // A message to a window of our own class (a panel): true when handled, with `result`.
  virtual bool OwnMessage(UINT /*msg*/, WPARAM /*wParam*/, LPARAM /*lParam*/, LRESULT& /*result*/) {
    return false;
  }
  // WM_CTLCOLOR*: sets the text colour and returns the background brush.
  virtual HBRUSH ControlColor(HDC dc);
  // The brush that shows this control's colour, or its parent's background until one is set.
  HBRUSH Background() const;
  COLORREF BackgroundColor() const;

  void ApplyBounds() override;
  void ApplyVisible() override;
  void ApplyEnabled() override;
  void ApplyColor() override;
  void ApplyNativeFont() override;
  void ApplyText(const std::string& text) override;
  void InvalidateOnForm(int left, int top, int width, int height) override;
  void HoldControls(TWinControl& holder) override;
  // Device pixels the window reaches below the control's place: a drop-down list's list.
  virtual int DroppedHeight() const { return 0; }
  // A label or static text, whose value a screen reader is told of at a pace it can follow.
  virtual bool ShowsText() const { return false; }
  // Replaces some of the window's style bits and redraws its frame.
  void ChangeStyle(DWORD clear, DWORD set);

  HWND window = nullptr;
  const NativeContainer* container = nullptr;
  FormWindow* form = nullptr;
  win32::Font nativeFont;
  // What a screen reader says for the control, when the program chose it.
  win32::SpokenTexts spoken;
  // The value a screen reader was last told of, and when it may be told again.
  std::string announcedValue;
  AnnouncementPacer announcements;
  mutable win32::Brush brush;
  mutable COLORREF brushColor = CLR_INVALID;
};

}  // namespace vcl
