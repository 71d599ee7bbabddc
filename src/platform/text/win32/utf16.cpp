/*
 * Converts through the Windows API in two calls, the first to measure and the second to fill a
 * string of that size.
 */
#include "platform/text/utf16.h"

#include <windows.h>

std::wstring Utf8ToUtf16(std::string_view utf8) {
  // The API treats a zero length as an error, so empty text returns early.
  if (utf8.empty()) return {};
  const int length = static_cast<int>(utf8.size());
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), size);
  return wide;
}

std::string Utf16ToUtf8(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  // An explicit length converts embedded NULs too and adds no terminator.
  const int length = static_cast<int>(utf16.size());
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, utf8.data(), size, nullptr, nullptr);
  return utf8;
}
