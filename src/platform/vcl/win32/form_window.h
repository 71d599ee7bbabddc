// The top-level window behind a TForm: turns the system's messages into the form's events,
// keeps the form's image in a DIB section, and delivers the messages posted to the form.
#pragma once

#include "platform/vcl/win32/windows_api.h"

#include <cstdint>
#include <vector>

#include "platform/vcl/canvas_surface.h"
#include "platform/vcl/form_image.h"
#include "platform/vcl/tform.h"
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
  FormImage* Image() override;
  std::uint32_t PixelOf(TColor color) const override;
  const std::vector<PixelRect>* PaintClip() const override;
  void Push(const PixelRect& changed) override;
  // Every scale is drawn a pixel at a time, so this is never asked for.
  void FillOtherwise(const TRect&, TColor) override {}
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
  // The drawing on the image's pixels. What a posted message's handler draws (the meter's
  // buffer) reaches the screen when the handler returns, and only where the image then
  // differs from before.
  FormImage canvasImage_;
  // Device pixels still to be erased and painted by the paint handler.
  HRGN invalid_ = nullptr;
  // While the paint handler runs, drawing stays inside this part.
  std::vector<PixelRect> paintClip_;
  bool painting_ = false;
  bool leftPressed_ = false;
  std::vector<TControl::Impl*> controls_;
};

}  // namespace vcl
