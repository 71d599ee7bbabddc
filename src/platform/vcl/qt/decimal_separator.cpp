#include "platform/vcl/decimal_separator.h"

#include <QLocale>

#include "platform/vcl/qt/qt_locale.h"

namespace vcl {

char DecimalSeparatorOf(const QLocale& locale) {
  const QString separator = locale.decimalPoint();
  if (separator.size() != 1 || separator.at(0).unicode() >= 0x80) return '.';
  return static_cast<char>(separator.at(0).unicode());
}

char DecimalSeparator() {
  // A process's system locale comes from its environment at start and stays; the meter asks
  // on every buffer, and each ask builds the locale anew.
  static const char separator = DecimalSeparatorOf(QLocale::system());
  return separator;
}

}  // namespace vcl
