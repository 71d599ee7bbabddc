// The top-level window behind a TForm: turns the system's messages into the form's events,
// keeps the form's image in a DIB section, and delivers the messages posted to the form.
#pragma once

#include "platform/vcl/win32/windows_api.h"

#include <cstdint>
#include <map>
#include <vector>

#include "platform/vcl/tform.h"
#include "platform/vcl/win32/canvas_surface.h"
#include "platform/vcl/win32/gdi_handles.h"

namespace vcl {

// The window classes of the backend, registered at first use.
const wchar_t* FormWindowClass();
const wchar_t* PanelWindowClass();

// Hands WM_COMMAND, WM_CTLCOLOR* and WM_DRAWITEM on to the control that sent them; true when
// the message was one of those, with `result` what the window procedure returns.
bool ForwardToControl(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

// The form's canvas draws on an image that the window shows. A paint erases and runs the
// paint handler only over the part that was invalidated; the rest of any paint, and
// everything drawn from code, is copied from the image, so drawing outside painting stays
// on the screen until a repaint covers it. Client pixels are the layout's; the image and
// the window are in device pixels, the client pixels times the window's DPI over 96.
class FormWindow : public CanvasSurface {
 public:
  explicit FormWindow(TForm& form);
  ~FormWindow() override;
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  static FormWindow& Of(const TForm& form);

  HWND Handle() const { return window_; }
  TForm& Form() const { return form_; }
  // Device pixels per client pixel.
  double Scale() const { return scale_; }
  int ToDevice(int client) const;
  int ToClient(int device) const;

  void SetFrame(TFormBorderStyle border);
  void SetStayOnTop(bool onTop);
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  void SetClientSize(int width, int height);

  // The whole client area is painted again: erased and handed to the paint handler.
  void InvalidateAll();
  void InvalidateClient(int left, int top, int width, int height);
  // CanvasSurface
  void FillClient(int left, int top, int width, int height, TColor color) override;
  // The image's pixel (0x00RRGGBB) at device pixel (x, y).
  std::uint32_t DevicePixel(int x, int y);

  // The controls on the form, at any depth, placed again when the window's DPI changes.
  void AddControl(TControl::Impl* control) { controls_.push_back(control); }
  void RemoveControl(TControl::Impl* control) { std::erase(controls_, control); }

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  void EnsureImage();
  void Paint();
  // Erases the invalidated part of `exposed` in the image and runs the paint handler on it.
  void RenderInvalid(HRGN exposed);
  void MouseDown(TMouseButton button, WPARAM wParam, LPARAM lParam);
  // A message the form has a handler for, posted by the system or by our own code.
  void Deliver(TMessage message);
  void PushGatheredRows();
  void Rescale(UINT dpi, const RECT* suggested);

  TForm& form_;
  HWND window_ = nullptr;
  double scale_ = 1.0;
  int clientWidth_ = 320;
  int clientHeight_ = 240;
  // The image: a top-down 32-bit DIB section selected into its own memory DC.
  HDC imageDc_ = nullptr;
  win32::Bitmap image_;
  HGDIOBJ imageDcBitmap_ = nullptr;
  std::uint32_t* pixels_ = nullptr;
  int imageWidth_ = 0;
  int imageHeight_ = 0;
  // Device pixels still to be erased and painted by the paint handler.
  HRGN invalid_ = nullptr;
  // While the paint handler runs, drawing stays inside this part.
  HRGN paintClip_ = nullptr;
  bool painting_ = false;
  bool leftPressed_ = false;
  // While a posted message is handled: each changed image row as it was before.
  bool gathering_ = false;
  std::map<LONG, std::vector<std::uint32_t>> gathered_;
  std::vector<TControl::Impl*> controls_;
};

}  // namespace vcl
