// The decimal separator as a locale gives it, narrowed to one ASCII character.
#include <gtest/gtest.h>

#include <QLocale>

#include "platform/vcl/decimal_separator.h"
#include "platform/vcl/qt/qt_locale.h"

namespace {

TEST(DecimalSeparatorTest, FollowsTheLocaleAndFallsBackToAPointForNonAsciiSeparators) {
  const struct {
    const char* locale;
    char expected;
  } cases[] = {
      {"en_US", '.'}, {"en_GB", '.'}, {"de_DE", ','},
      {"fr_FR", ','}, {"C", '.'},     {"ar_EG", '.'},  // U+066B ARABIC DECIMAL SEPARATOR
      {"fa_IR", '.'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vcl::DecimalSeparatorOf(QLocale(QString::fromLatin1(c.locale))), c.expected)
        << c.locale;
  }
}

}  // namespace
