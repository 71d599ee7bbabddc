// The Windows API as this backend uses it. Each of the backend's sources includes it before
// any header of ours: the public headers then step aside for the system's own macros of the
// same names (TRUE, MB_OK, IDOK), and the macros that would rename our members are dropped.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
// clang-format on

// Macros of <windows.h> that would rename members of the forms library's classes.
#undef MessageBox
#undef DispatchMessage

#include <string>

#include "platform/text/utf16.h"

namespace vcl::win32 {

inline std::wstring Wide(const std::string& text) { return Utf8ToUtf16(text); }

// The whole text of a window, as UTF-8.
inline std::string WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return Utf16ToUtf8(text);
}

}  // namespace vcl::win32
