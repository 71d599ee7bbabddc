// The forms library's colours on Windows. A TColor is already a COLORREF (0x00BBGGRR); one
// with the top byte 0xFF names a system colour, whose low byte is the system's index.
#pragma once

#include <cstdint>

#include "platform/vcl/vcl_types.h"
#include "platform/vcl/win32/windows_api.h"

namespace vcl::win32 {

inline COLORREF ColorRef(TColor color) {
  if ((color & 0xFF000000u) == 0xFF000000u) return GetSysColor(static_cast<int>(color & 0xFFu));
  return static_cast<COLORREF>(color & 0x00FFFFFFu);
}

// A pixel of a 32-bit DIB section: 0x00RRGGBB.
inline std::uint32_t DibPixel(TColor color) {
  const COLORREF rgb = ColorRef(color);
  return static_cast<std::uint32_t>(GetRValue(rgb)) << 16 |
         static_cast<std::uint32_t>(GetGValue(rgb)) << 8 | GetBValue(rgb);
}

}  // namespace vcl::win32
