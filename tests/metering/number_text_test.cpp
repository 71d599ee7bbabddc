/*
 * Fixes which texts count as numbers and how numbers are written back, for the decimal and
 * whole-number input and for the readouts. Each test runs a table of cases through one function
 * and shares no state with the others. Decimal numbers go both ways with the separator passed in,
 * so no case depends on the machine's locale. The parsers answer with an empty optional for text
 * they refuse, which is kept apart from a valid 0. Failure messages show the first 40 characters
 * only, as some inputs run to thousands.
 */
#include "metering/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace sonabar {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(TextToDoubleTest, AcceptsTheCalibrationSyntax) {
  struct Case {
    std::string text;
    char separator;
    double value;
  };
  // Exponent and digits must be weighed together before the range is judged: 400 zeros after the
  // point and a 1 make 1e-401, which e400 brings back to 0.1. Likewise 1e400 written out with
  // e-400 is 1. Spaces are allowed on both sides, unlike in TextToInt32.
  const Case cases[] = {
      {"0", '.', 0.0},
      {"-18", '.', -18.0},
      {"  +1.5", '.', 1.5},
      {"1.5  ", '.', 1.5},
      {"-1,5", ',', -1.5},
      {".5", '.', 0.5},
      {"5.", '.', 5.0},
      {".", '.', 0.0},
      {"007", '.', 7.0},
      {"1e3", '.', 1000.0},
      {"1E-3", '.', 0.001},
      {"-2.5e+2", '.', -250.0},
      {"1.7976931348623157e308", '.', std::numeric_limits<double>::max()},
      {"4.9e-324", '.', std::numeric_limits<double>::denorm_min()},
      {"1e-400", '.', 0.0},  // too small is zero, not a failure
      {"0e999999999999999999999", '.', 0.0},
      {"0." + std::string(400, '0') + "1e400", '.', 0.1},
      {"1" + std::string(400, '0') + "e-400", '.', 1.0},
      {"0." + std::string(5000, '0') + "1", '.', 0.0},
      {std::string(3000, ' ') + "42", '.', 42.0},
  };
  for (const Case& c : cases) {
    const std::optional<double> value = TextToDouble(c.text, c.separator);
    ASSERT_TRUE(value.has_value()) << "'" << c.text.substr(0, 40) << "'";
    // Compared without tolerance: the result has to be the very double the compiler makes of the
    // literal.
    EXPECT_EQ(*value, c.value) << "'" << c.text.substr(0, 40) << "'";
  }
  // Needs a check of its own, since -0.0 == 0.0 and EXPECT_EQ would not notice a lost sign.
  EXPECT_TRUE(std::signbit(*TextToDouble("-0", '.')));
}

TEST(TextToDoubleTest, RejectsEverythingElse) {
  struct Case {
    std::string text;
    char separator;
  };
  // Too large is refused, whereas too small becomes zero: 1.8e308 is just past the largest double,
  // 1.797e308. The last case passes its length so that the null byte is part of the text; built
  // from a plain literal it would be "1" and valid.
  const Case cases[] = {
      {"", '.'},
      {"   ", '.'},
      {"-", '.'},
      {"+", '.'},
      {"abc", '.'},
      {"e5", '.'},
      {"1e", '.'},
      {"1e+", '.'},
      {"1e5.5", '.'},
      {"1 2", '.'},
      {"1.2.3", '.'},
      {"--1", '.'},
      {"+-1", '.'},
      {"- 1", '.'},
      {"1,5", '.'},  // the other locale's separator
      {"1.5", ','},
      {"\t1", '.'},
      {"1\n", '.'},
      {"0x10", '.'},
      {"inf", '.'},
      {"nan", '.'},
      {"1e309", '.'},  // beyond the largest double
      {"-1e309", '.'},
      {"1.8e308", '.'},
      {"1e999999999999999999999", '.'},
      {"1" + std::string(400, '0'), '.'},
      {"\xE2\x88\x92"
       "18",
       '.'},                  // U+2212 minus sign
      {"\xEF\xBC\x91", '.'},  // fullwidth digit one
      {"18\xC2\xA0", '.'},    // trailing no-break space
      {std::string(5000, 'x'), '.'},
      {std::string("1\0", 2), '.'},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(TextToDouble(c.text, c.separator).has_value())
        << "'" << c.text.substr(0, 40) << "'";
  }
}

// A calibration stored under one locale's separator is shown in the current one's.
TEST(InLocalNotationTest, ExchangesTheSeparatorOnlyWhereThatMakesANumber) {
  // The text is changed only if the result reads as a number: "1,5,0" would become "1.5.0" and so
  // stays. Spaces and the exponent are kept as they were, as only the separator is exchanged.
  const struct {
    const char* stored;
    char separator;
    const char* shown;
  } cases[] = {
      {"1,5", '.', "1.5"},
      {"-12,25", '.', "-12.25"},
      {" -3,0 ", '.', " -3.0 "},
      {"1.5", ',', "1,5"},
      {"1,5E1", '.', "1.5E1"},
      {"1.5", '.', "1.5"},
      {"1,5", ',', "1,5"},
      {" 0", '.', " 0"},
      {"1,5,0", '.', "1,5,0"},
      {"abc", '.', "abc"},
      {"", ',', ""},
      {"1.5,0", ',', "1.5,0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InLocalNotation(c.stored, c.separator), c.shown) << c.stored << " " << c.separator;
  }
}

TEST(TextToInt32Test, AcceptsDecimalAndHexadecimal) {
  struct Case {
    std::string text;
    std::int32_t value;
  };
  // Hexadecimal may start with $, x or 0x in either case, with the sign before the prefix. The
  // lowest value is written as -2147483647 - 1 because 2147483648 on its own does not fit an int.
  // Leading zeros do not count towards the range, however many there are.
  const Case cases[] = {
      {"3", 3},
      {" 3", 3},
      {"+3", 3},
      {"-5", -5},
      {"0", 0},
      {"-0", 0},
      {"007", 7},
      {"$A", 10},
      {"$a", 10},
      {"-$A", -10},
      {"xFF", 255},
      {"X10", 16},
      {"  0X1f", 31},
      {"0x7FFFFFFF", 2147483647},
      {"-0x80000000", -2147483647 - 1},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {std::string(3000, '0') + "5", 5},
  };
  for (const Case& c : cases) {
    const std::optional<std::int32_t> value = TextToInt32(c.text);
    ASSERT_TRUE(value.has_value()) << "'" << c.text.substr(0, 40) << "'";
    EXPECT_EQ(*value, c.value) << "'" << c.text.substr(0, 40) << "'";
  }
}

TEST(TextToInt32Test, RejectsEverythingElse) {
  // Hexadecimal is held to the signed range like decimal: $FFFFFFFF is refused rather than read as
  // -1, and $80000000 is one too many without a minus sign.
  const std::string cases[] = {
      "",
      " ",
      "3 ",  // nothing after the digits, spaces included
      "abc",
      "-",
      "+-3",
      "- 3",
      "$",
      "x",
      "0x",
      "$-1",
      "0x+1",
      "$G",
      "1.5",
      "3e2",
      "\t3",
      "2147483648",
      "-2147483649",
      "$80000000",
      "$FFFFFFFF",
      "99999999999999999999999",
      std::string(3000, '1'),
      "\xEF\xBC\x93",  // fullwidth digit three
      "\xD9\xA3",      // Arabic-Indic digit three
      std::string("3\0", 2),
  };
  for (const std::string& text : cases) {
    EXPECT_FALSE(TextToInt32(text).has_value()) << "'" << text.substr(0, 40) << "'";
  }
}

TEST(FormatGeneralTest, WritesFifteenSignificantDigitsPlainOrScientific) {
  struct Case {
    double value;
    char separator;
    const char* text;
  };
  // Plain notation ends where the digits run out: 999999999999999 has 15, while 1e15 needs 16 and
  // turns scientific. Small values are still plain at 0.0001 and scientific at 0.00001. Fifteen
  // digits also hide binary noise, as 0.1 + 0.2 is 0.30000000000000004 and comes out as 0.3. The
  // exponent has no plus sign and no padding.
  const Case cases[] = {
      {0.0, '.', "0"},
      {-0.0, '.', "0"},
      {18.0, '.', "18"},
      {-18.0, '.', "-18"},
      {100.0, '.', "100"},
      {1.5, '.', "1.5"},
      {-18.5, ',', "-18,5"},
      {0.5, '.', "0.5"},
      {1234.5, '.', "1234.5"},
      {0.1 + 0.2, '.', "0.3"},
      {1.0 / 3.0, '.', "0.333333333333333"},
      {0.0001, '.', "0.0001"},
      {0.00001, '.', "1E-5"},
      {-0.000015, ',', "-1,5E-5"},
      {999999999999999.0, '.', "999999999999999"},
      {1e15, '.', "1E15"},
      {123456789012345678.0, '.', "1.23456789012346E17"},
      {1e308, '.', "1E308"},
      {-2.5e-10, '.', "-2.5E-10"},
      {std::numeric_limits<double>::denorm_min(), '.', "4.94065645841247E-324"},
      {kInf, '.', "INF"},
      {-kInf, '.', "-INF"},
      {std::numeric_limits<double>::quiet_NaN(), '.', "NAN"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatGeneral(c.value, c.separator), c.text) << c.value;
}

TEST(ReadoutTextTest, RightAlignsOneDecimalInSixCharacters) {
  struct Case {
    double level;
    char separator;
    const char* text;
  };
  // Six is a minimum width, so -1000.0 takes seven. The sign is dropped once rounding gives zero:
  // -0.000265 is the level of a peak of 32767, which would otherwise read "-0.0". With seven
  // significant digits -1234567.8 rounds to -1234568, and the decimal is then filled with 0.
  const Case cases[] = {
      {-12.34, '.', " -12.3"},
      {-12.34, ',', " -12,3"},
      {0.0, '.', "   0.0"},
      {3.0, '.', "   3.0"},
      {18.0, '.', "  18.0"},
      {-100.04, '.', "-100.0"},
      {-0.000265, '.', "   0.0"},  // no "-0.0"
      {-0.0, '.', "   0.0"},
      {-90.3, '.', " -90.3"},
      {-kInf, '.', "  -inf"},  // a silent channel
      // Longer readings are kept whole rather than losing their leading characters.
      {-1000.0, '.', "-1000.0"},
      {12345.67, '.', "12345.7"},
      {999999.94, '.', "999999.9"},
      {999999.96, '.', "1000000.0"},  // seven significant digits at most
      {-1234567.8, '.', "-1234568.0"},
      {-1e10, '.', "-10000000000.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadoutText(c.level, c.separator), c.text) << c.level;
}

}  // namespace
}  // namespace sonabar
