// The handful of Windows scalar types that the program's platform calls are written in.
// A native Windows build gets them from <windows.h> instead of from here.
#pragma once

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using BOOL = int;
using LONG = std::int32_t;
using UINT_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LPSTR = char*;
using LPCSTR = const char*;

// A top-level window of ours, as the window manager hands it out.
using HWND = struct HWND__*;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
