// The decimal separator as the user's locale gives it, narrowed to one ASCII character.
#include <gtest/gtest.h>

#include <QLocale>
#include <cstdlib>
#include <string_view>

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

// CTest runs this with LC_ALL=de_DE.UTF-8, so the user's regional setting is the one read.
TEST(DecimalSeparatorTest, ReadsTheUsersRegionalSetting) {
  const char* locale = std::getenv("LC_ALL");
  if (locale == nullptr || std::string_view(locale).substr(0, 5) != "de_DE") {
    GTEST_SKIP() << "run through CTest, which sets a German locale";
  }
  EXPECT_EQ(vcl::DecimalSeparator(), ',');
}

}  // namespace
