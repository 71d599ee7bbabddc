// The decimal separator of the user's regional settings, read from the system.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#include "platform/vcl/decimal_separator.h"

namespace {

// CTest runs this with LC_ALL=de_DE.UTF-8, so the user's regional setting is the one read.
TEST(DecimalSeparatorTest, ReadsTheUsersRegionalSetting) {
  const char* locale = std::getenv("LC_ALL");
  if (locale == nullptr || std::string_view(locale).substr(0, 5) != "de_DE") {
    GTEST_SKIP() << "run through CTest, which sets a German locale";
  }
  EXPECT_EQ(vcl::DecimalSeparator(), ',');
}

}  // namespace
