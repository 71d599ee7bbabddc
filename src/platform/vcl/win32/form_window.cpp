/*
 * Turns the system's messages into the form's events and paints the window from a bitmap kept in
 * memory. FormProc finds the FormWindow in the window's user data and calls WindowProc, which
 * offers each message first to the control that sent it, then to the form's own message handlers,
 * and last to its switch. Two regions steer painting: the system's update region says what to copy
 * to the screen, and invalid_ says what must first be erased and handed to OnPaint. Sizes are kept
 * in client pixels and become device pixels through scale_.
 */
#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/win32/form_window.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/handler_guard.h"
#include "platform/vcl/win32/app_session.h"
#include "platform/vcl/win32/colors.h"
#include "platform/vcl/win32/control_impl.h"
#include "platform/vcl/win32/system_boundary.h"

namespace vcl {

namespace {

// An error met where no box may open (inside a paint, or where the system called us), shown
// once the message is over (lParam: a std::string*).
constexpr UINT kReportError = WM_APP + 2;
// Runs the paint handler over the invalidated part that controls cover.
constexpr UINT kPaintCovered = WM_APP + 3;

LRESULT CALLBACK FormProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* form = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // True while the window is being created, since window_ is set only once CreateWindowExW
  // returns, and during DestroyWindow, because the destructor has cleared the pointer. A form half
  // built or half gone thus gets no messages.
  if (form == nullptr || form->Handle() == nullptr) {
    return DefWindowProcW(window, msg, wParam, lParam);
  }
  return AtSystemBoundary<LRESULT>(window, 0,
                                   [&] { return form->WindowProc(msg, wParam, lParam); });
}

// A panel can hold controls too, so their notifications go to them first. Then the panel's own
// control is asked, and what neither takes gets the default treatment.
LRESULT CALLBACK PanelProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  return AtSystemBoundary<LRESULT>(window, 0, [&] {
    LRESULT result = 0;
    if (ForwardToControl(msg, wParam, lParam, result)) return result;
    if (TControl::Impl* control = TControl::Impl::FromWindow(window)) {
      if (control->OwnMessage(msg, wParam, lParam, result)) return result;
    }
    return DefWindowProcW(window, msg, wParam, lParam);
  });
}

// The callers keep the result in a function-local static, so a throw leaves that unset and the
// next call tries again. A class already registered under the name counts as success.
const wchar_t* RegisterClassOnce(const wchar_t* name, WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hIcon = ApplicationIcon(true);
  windowClass.hIconSm = ApplicationIcon(false);
  windowClass.lpszClassName = name;
  if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    throw std::runtime_error("Cannot register the window class");
  }
  return name;
}

// WS_CLIPCHILDREN keeps the BitBlt in Paint from drawing over the child controls.
DWORD FrameStyle(TFormBorderStyle border) {
  return border == bsDialog ? WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN
                            : WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
}

DWORD FrameExStyle(TFormBorderStyle border) {
  return WS_EX_CONTROLPARENT | (border == bsDialog ? WS_EX_DLGMODALFRAME : 0);
}

TShiftState ShiftOf(WPARAM keys, bool doubleClick) {
  unsigned flags = 0;
  if (keys & MK_SHIFT) flags |= ssShift;
  if (keys & MK_CONTROL) flags |= ssCtrl;
  // Mouse messages carry no Alt flag in wParam, so it comes from the key state, which is negative
  // while the key is down.
  if (GetKeyState(VK_MENU) < 0) flags |= ssAlt;
  if (keys & MK_LBUTTON) flags |= ssLeft;
  if (keys & MK_RBUTTON) flags |= ssRight;
  if (keys & MK_MBUTTON) flags |= ssMiddle;
  if (doubleClick) flags |= ssDouble;
  return TShiftState(flags);
}

bool IsEmpty(HRGN region) {
  RECT box;
  return GetRgnBox(region, &box) == NULLREGION;
}

// The rectangles a region is made of.
std::vector<PixelRect> RectanglesOf(HRGN region) {
  // The first call has no buffer and only tells the size in bytes; the second fills in the header
  // and the rectangles. A 0 from either gives an empty list.
  const DWORD size = GetRegionData(region, 0, nullptr);
  std::vector<std::byte> buffer(size);
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  if (size == 0 || GetRegionData(region, size, data) == 0) return {};
  const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
  std::vector<PixelRect> parts;
  for (DWORD i = 0; i < data->rdh.nCount; ++i) {
    parts.push_back(PixelRect{rects[i].left, rects[i].top, rects[i].right, rects[i].bottom});
  }
  return parts;
}

}  // namespace

namespace {

// Going by the class name makes sure that FormProc serves the window, so a kReportError posted to
// it reaches code that knows lParam as a string to be freed.
bool IsFormWindow(HWND window) {
  wchar_t name[32] = {};
  return window != nullptr && GetClassNameW(window, name, 32) > 0 &&
         std::wstring_view(name) == FormWindowClass();
}

}  // namespace

// Looks for the top-level form above `window`, then falls back on the main form. Nothing may be
// thrown from here, so running out of memory for the copy ends in the debugger output as well.
void ReportAfterThisMessage(HWND window, const char* text) noexcept {
  HWND form = window != nullptr ? GetAncestor(window, GA_ROOT) : nullptr;
  if (!IsFormWindow(form) && Application->MainForm() != nullptr) {
    form = FormWindow::Of(*Application->MainForm()).Handle();
  }
  try {
    auto message = std::make_unique<std::string>(text);
    if (IsFormWindow(form) &&
        PostMessageW(form, kReportError, 0, reinterpret_cast<LPARAM>(message.get()))) {
      // From here the posted message owns the string, and WindowProc takes it back under
      // kReportError. If posting fails, the unique_ptr still frees it.
      message.release();
      return;
    }
  } catch (...) {
  }
  // No form to show it in: a debugger at least hears of it.
  OutputDebugStringA(text);
}

const wchar_t* FormWindowClass() {
  static const wchar_t* name = RegisterClassOnce(L"SonabarForm", FormProc);
  return name;
}

const wchar_t* PanelWindowClass() {
  static const wchar_t* name = RegisterClassOnce(L"SonabarPanel", PanelProc);
  return name;
}

// False also covers a WM_COMMAND with no control behind it, which is how the IDCANCEL of the
// Escape key gets on to the form's own WM_COMMAND case.
bool ForwardToControl(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (msg) {
    case WM_COMMAND: {
      TControl::Impl* control = TControl::Impl::FromWindow(reinterpret_cast<HWND>(lParam));
      if (control == nullptr) return false;
      control->Command(HIWORD(wParam));
      result = 0;
      return true;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN: {
      TControl::Impl* control = TControl::Impl::FromWindow(reinterpret_cast<HWND>(lParam));
      if (control == nullptr) return false;
      result = reinterpret_cast<LRESULT>(control->ControlColor(reinterpret_cast<HDC>(wParam)));
      return true;
    }
    default:
      return false;
  }
}

FormWindow::FormWindow(TForm& form) : form_(form) {
  // Both must exist before SetClientSize below: its EnsureImage selects the new bitmap into
  // imageDc_ and marks all of it in invalid_.
  invalid_ = CreateRectRgn(0, 0, 0, 0);
  imageDc_ = CreateCompatibleDC(nullptr);
  window_ = CreateWindowExW(FrameExStyle(bsSizeable), FormWindowClass(), L"",
                            FrameStyle(bsSizeable), CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr,
                            nullptr, GetModuleHandleW(nullptr), this);
  if (window_ == nullptr) throw std::runtime_error("Cannot create a window");
  // The DPI is known only once there is a window, so that is created without a size and gets its
  // default 320 by 240 client pixels here. At 144 DPI the scale is 1.5 and the client area 480 by
  // 360 device pixels.
  scale_ = GetDpiForWindow(window_) / 96.0;
  SetClientSize(clientWidth_, clientHeight_);
}

FormWindow::~FormWindow() {
  if (window_ != nullptr) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  // Takes the image out of the DC. The bitmap itself goes later, with the member image_, after
  // this body has run.
  if (imageDcBitmap_ != nullptr) SelectObject(imageDc_, imageDcBitmap_);
  DeleteDC(imageDc_);
  DeleteObject(invalid_);
}

int FormWindow::ToDevice(int client) const {
  return static_cast<int>(std::lround(client * scale_));
}

// Floor keeps points left of or above the client area negative. At scale 1.5, device -1 gives
// -0.67 and so -1, which the button-up test turns away; cutting off the fraction would give 0, a
// point inside.
int FormWindow::ToClient(int device) const { return static_cast<int>(std::floor(device / scale_)); }

void FormWindow::SetFrame(TFormBorderStyle border) {
  // Writing a style replaces all its bits, so the visible bit here and the topmost bit below are
  // carried over from the window.
  SetWindowLongPtrW(window_, GWL_STYLE,
                    static_cast<LONG_PTR>(FrameStyle(border) |
                                          (GetWindowLongPtrW(window_, GWL_STYLE) & WS_VISIBLE)));
  SetWindowLongPtrW(
      window_, GWL_EXSTYLE,
      static_cast<LONG_PTR>(FrameExStyle(border) |
                            (GetWindowLongPtrW(window_, GWL_EXSTYLE) & WS_EX_TOPMOST)));
  // Borders differ in thickness, so the outer size is worked out again for the same client size.
  // SWP_FRAMECHANGED then makes the system apply the new styles to the frame.
  SetClientSize(clientWidth_, clientHeight_);
  SetWindowPos(window_, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void FormWindow::SetStayOnTop(bool onTop) {
  SetWindowPos(window_, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void FormWindow::SetClientSize(int width, int height) {
  clientWidth_ = width;
  clientHeight_ = height;
  // Adding the frame moves left and top below zero, so the window's size is the difference of the
  // edges, not right and bottom alone.
  RECT outer{0, 0, ToDevice(width), ToDevice(height)};
  AdjustWindowRectExForDpi(&outer, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)),
                           GetDpiForWindow(window_));
  SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EnsureImage();
}

void FormWindow::EnsureImage() {
  const int width = ToDevice(clientWidth_);
  const int height = ToDevice(clientHeight_);
  if (pixels_ != nullptr && width == imageWidth_ && height == imageHeight_) {
    // The scale may change with the size kept.
    canvasImage_.Attach(PixelBlock{pixels_, imageWidth_, imageHeight_, imageWidth_}, scale_);
    return;
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = std::max(width, 1);
  info.bmiHeader.biHeight = -std::max(height, 1);  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  win32::Bitmap fresh(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (fresh.get() == nullptr) throw std::runtime_error("Cannot make the window's image");
  auto* freshPixels = static_cast<std::uint32_t*>(bits);
  // New pixels start in the form's colour, then the part that both images share is copied in, so
  // drawing made from code outlives a resize until it is painted over. From 320 by 240 to 400 by
  // 200, 320 by 200 pixels are kept.
  std::fill_n(freshPixels, static_cast<std::size_t>(std::max(width, 1)) * std::max(height, 1),
              win32::DibPixel(form_.Color()));
  // GDI may still hold back drawing meant for the old bitmap, whose pixels are read directly next.
  GdiFlush();
  if (pixels_ != nullptr) {
    for (int y = 0; y < std::min(height, imageHeight_); ++y) {
      std::copy_n(pixels_ + static_cast<std::size_t>(y) * imageWidth_, std::min(width, imageWidth_),
                  freshPixels + static_cast<std::size_t>(y) * width);
    }
  }
  // The new bitmap must replace the old one in the DC before the move into image_ deletes the old,
  // since a bitmap still selected cannot be deleted. Only the first one replaced, the DC's own, is
  // remembered for the destructor.
  const HGDIOBJ previous = SelectObject(imageDc_, fresh.get());
  if (imageDcBitmap_ == nullptr) imageDcBitmap_ = previous;
  image_ = std::move(fresh);
  pixels_ = freshPixels;
  imageWidth_ = std::max(width, 1);
  imageHeight_ = std::max(height, 1);
  canvasImage_.Attach(PixelBlock{pixels_, imageWidth_, imageHeight_, imageWidth_}, scale_);
  // A new image has never been through the paint handler.
  InvalidateAll();
}

void FormWindow::InvalidateAll() {
  SetRectRgn(invalid_, 0, 0, imageWidth_, imageHeight_);
  InvalidateRect(window_, nullptr, FALSE);
}

void FormWindow::InvalidateClient(int left, int top, int width, int height) {
  if (width <= 0 || height <= 0) return;
  // Each edge is scaled by itself, so neighbouring areas meet exactly. At scale 1.25, client 0 to
  // 2 becomes 0 to 3 and client 2 to 4 becomes 3 to 5; scaling the widths would make the second
  // reach 6.
  RECT area{ToDevice(left), ToDevice(top), ToDevice(left + width), ToDevice(top + height)};
  HRGN part = CreateRectRgnIndirect(&area);
  CombineRgn(invalid_, invalid_, part, RGN_OR);
  DeleteObject(part);
  InvalidateRect(window_, &area, FALSE);
  // An area the form's controls cover whole gets no paint from the system, yet the form
  // paints it as it paints any other: its paint handler runs on the image there.
  if (!GetUpdateRect(window_, nullptr, FALSE)) PostMessageW(window_, kPaintCovered, 0, 0);
}

FormImage* FormWindow::Image() {
  EnsureImage();
  // The pixels are written directly: what GDI still has to draw must be there first.
  GdiFlush();
  return &canvasImage_;
}

std::uint32_t FormWindow::PixelOf(TColor color) const { return win32::DibPixel(color); }

const std::vector<PixelRect>* FormWindow::PaintClip() const {
  return painting_ ? &paintClip_ : nullptr;
}

// Leaves invalid_ alone, so the next WM_PAINT copies these pixels from the image without erasing
// them or running OnPaint.
void FormWindow::Push(const PixelRect& changed) {
  RECT area{changed.left, changed.top, changed.right, changed.bottom};
  InvalidateRect(window_, &area, FALSE);
}

std::uint32_t FormWindow::DevicePixel(int x, int y) {
  EnsureImage();
  if (x < 0 || y < 0 || x >= imageWidth_ || y >= imageHeight_) return 0;
  GdiFlush();
  return pixels_[y * imageWidth_ + x] & 0x00FFFFFFu;
}

// The changed parts are joined into one rectangle for a single Push. Unchanged pixels between them
// are copied along, which shows nothing new.
void FormWindow::Deliver(TMessage message) {
  canvasImage_.DrawBatch([&] { form_.DispatchMessage(message); },
                         [this](const std::vector<PixelRect>& changed) {
                           if (changed.empty()) return;
                           PixelRect all = changed.front();
                           for (const PixelRect& part : changed) all = Bounds(all, part);
                           Push(all);
                         });
}

void FormWindow::Paint() {
  EnsureImage();
  HRGN exposed = CreateRectRgn(0, 0, 0, 0);
  // Has to come before BeginPaint, which empties the update region. The image is brought up to
  // date first and then copied.
  GetUpdateRgn(window_, exposed, FALSE);
  RenderInvalid(exposed);
  DeleteObject(exposed);
  PAINTSTRUCT paint;
  HDC screen = BeginPaint(window_, &paint);
  GdiFlush();
  BitBlt(screen, paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right - paint.rcPaint.left,
         paint.rcPaint.bottom - paint.rcPaint.top, imageDc_, paint.rcPaint.left, paint.rcPaint.top,
         SRCCOPY);
  EndPaint(window_, &paint);
}

void FormWindow::RenderInvalid(HRGN exposed) {
  HRGN redraw = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(redraw, exposed, invalid_, RGN_AND);
  // Taken off before the handler runs, so that whatever the handler invalidates stays pending for
  // a later paint.
  CombineRgn(invalid_, invalid_, redraw, RGN_DIFF);
  if (!IsEmpty(redraw)) {
    FormImage* image = Image();
    paintClip_ = RectanglesOf(redraw);
    const std::uint32_t background = PixelOf(form_.Color());
    for (const PixelRect& part : paintClip_) image->FillDevice(part, background);
    if (auto handler = form_.OnPaint) {
      painting_ = true;
      // The error box runs its own message loop, which must not start inside a paint.
      std::string error;
      try {
        handler(&form_);
      } catch (const std::exception& e) {
        error = e.what();
      } catch (...) {
        error = "Unknown exception";
      }
      // Reached after an error too, as both catches end here; otherwise later drawing would stay
      // clipped to this paint.
      painting_ = false;
      if (!error.empty()) ReportAfterThisMessage(window_, error.c_str());
    }
  }
  DeleteObject(redraw);
}

void FormWindow::MouseDown(TMouseButton button, WPARAM wParam, LPARAM lParam) {
  if (auto handler = form_.OnMouseDown) {
    const int x = ToClient(GET_X_LPARAM(lParam));
    const int y = ToClient(GET_Y_LPARAM(lParam));
    RunHandler([&] { handler(&form_, button, ShiftOf(wParam, false), x, y); });
  }
}

// The new scale comes first because everything after it converts with ToDevice. The suggested
// rectangle settles the position, while the size is worked out again from the client pixels, so
// rounding does not build up from one DPI change to the next.
void FormWindow::Rescale(UINT dpi, const RECT* suggested) {
  scale_ = dpi / 96.0;
  if (suggested != nullptr) {
    SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                 suggested->right - suggested->left, suggested->bottom - suggested->top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SetClientSize(clientWidth_, clientHeight_);
  for (TControl::Impl* control : controls_) {
    control->ApplyBounds();
    control->ApplyFont();
  }
  InvalidateAll();
}

LRESULT FormWindow::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (ForwardToControl(msg, wParam, lParam, result)) return result;
  // A message with a handler stops here: neither the switch nor the default procedure sees it.
  if (form_.messageHandlers_.contains(msg)) {
    Deliver(TMessage{msg, wParam, lParam, 0});
    return 0;
  }
  switch (msg) {
    case kReportError: {
      std::unique_ptr<std::string> error(reinterpret_cast<std::string*>(lParam));
      ReportException(std::runtime_error(*error));
      return 0;
    }
    case WM_PAINT:
      try {
        Paint();
      } catch (...) {
        // Reported once, rather than again at every paint the system would ask for next.
        ValidateRect(window_, nullptr);
        throw;
      }
      return 0;
    case kPaintCovered: {
      EnsureImage();
      HRGN covered = CreateRectRgn(0, 0, 0, 0);
      // With the whole pending region given as exposed, nothing waits for a control to move away.
      // Of several such messages in the queue, a later one finds invalid_ empty and does not run
      // the handler again.
      CombineRgn(covered, invalid_, nullptr, RGN_COPY);
      RenderInvalid(covered);
      DeleteObject(covered);
      return 0;
    }
    case WM_PRINTCLIENT: {
      // What the window shows, drawn elsewhere (a picture of the window).
      EnsureImage();
      GdiFlush();
      BitBlt(reinterpret_cast<HDC>(wParam), 0, 0, imageWidth_, imageHeight_, imageDc_, 0, 0,
             SRCCOPY);
      return 0;
    }
    case WM_ERASEBKGND:
      // The paint fills every exposed pixel itself.
      return 1;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) form_.HandleActivation();
      // Goes on to the default procedure, which gives the activated window the keyboard focus.
      break;
    case WM_CLOSE:
      // The form decides through its own close handshake.
      form_.Close();
      // Returning here keeps the default procedure from destroying the window.
      return 0;
    case WM_COMMAND:
      // Escape, which the dialog keys turn into IDCANCEL.
      if (LOWORD(wParam) == IDCANCEL && lParam == 0) form_.HandleEscape();
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      // Zero means that the end of the session was called off.
      if (wParam != 0) EndSession();
      return 0;
    case WM_DPICHANGED:
      Rescale(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // With CS_DBLCLKS the second press of a quick pair arrives as a double click, so both count
      // as presses. The capture brings the release here even when the mouse has left the window.
      // The flag is set before the handler runs, so losing the capture in there still cancels the
      // click.
      leftPressed_ = true;
      SetCapture(window_);
      MouseDown(mbLeft, wParam, lParam);
      return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      MouseDown(mbRight, wParam, lParam);
      return 0;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      MouseDown(mbMiddle, wParam, lParam);
      return 0;
    case WM_LBUTTONUP: {
      if (!leftPressed_) return 0;
      leftPressed_ = false;
      ReleaseCapture();
      const int x = ToClient(GET_X_LPARAM(lParam));
      const int y = ToClient(GET_Y_LPARAM(lParam));
      // A release outside the client area is no click. With 320 client pixels at scale 1.5, device
      // x 479 gives 319 and counts, 480 gives 320 and does not.
      if (x < 0 || y < 0 || x >= clientWidth_ || y >= clientHeight_) return 0;
      if (auto handler = form_.OnClick) RunHandler([&] { handler(&form_); });
      return 0;
    }
    // Another window took the mouse, so the release that follows must not count as a click.
    case WM_CAPTURECHANGED:
      leftPressed_ = false;
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, msg, wParam, lParam);
}

}  // namespace vcl
