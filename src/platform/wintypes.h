// The handful of Windows scalar types that the program's platform calls are written in.
// On Windows DWORD and LONG are the system's own (unsigned long and long), so records such
// as WAVEHDR have the layout the system's calls expect; elsewhere they are 32 bits too.
#pragma once

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
#if defined(_WIN32)
using DWORD = unsigned long;
using LONG = long;
#else
using DWORD = std::uint32_t;
using LONG = std::int32_t;
#endif
static_assert(sizeof(DWORD) == 4 && sizeof(LONG) == 4);
using UINT = unsigned int;
using BOOL = int;
using UINT_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LPSTR = char*;
using LPCSTR = const char*;

// A top-level window of ours, as the window manager hands it out.
using HWND = struct HWND__*;

// The system's own headers define these as macros.
#ifndef TRUE
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
#endif
