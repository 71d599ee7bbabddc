/*
 * Measures a single line of text off screen and converts its device pixels to client pixels by the
 * scale.
 */
#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/win32/text_extent.h"

#include <cmath>

#include "platform/vcl/win32/gdi_handles.h"

namespace vcl {

TextSize MeasureText(HFONT font, const std::string& text, double scale) {
  HDC dc = GetDC(nullptr);
  RECT box{0, 0, 0, 0};
  {
    win32::Selected selected(dc, font);
    // A space stands in for empty text, which so keeps a line's height.
    const std::wstring wide = win32::Wide(text.empty() ? std::string(" ") : text);
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &box,
              DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
  }
  ReleaseDC(nullptr, dc);
  // Rounded up: 100 device pixels at scale 1.5 give 67.
  const int width = text.empty() ? 0 : static_cast<int>(std::ceil(box.right / scale));
  return TextSize{width, static_cast<int>(std::ceil(box.bottom / scale))};
}

}  // namespace vcl
