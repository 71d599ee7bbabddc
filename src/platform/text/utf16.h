// Text between our UTF-8 and the UTF-16 of the Windows API. Invalid sequences become U+FFFD;
// NULs pass through as NULs.
#pragma once

#include <string>
#include <string_view>

std::wstring Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::wstring_view utf16);
