#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/decimal_separator.h"

namespace vcl {

char DecimalSeparator() {
  wchar_t separator[8] = {};
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) != 2) return '.';
  // One ASCII character, or the plain point.
  return separator[0] > 0 && separator[0] < 0x80 ? static_cast<char>(separator[0]) : '.';
}

}  // namespace vcl
