#include "metering/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace sonabar {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipSpaces(std::string_view text, std::size_t pos) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  return pos;
}

std::size_t SkipDigits(std::string_view text, std::size_t pos) {
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  return pos;
}

// Large enough that no double is near it, small enough that sums of it with any text length
// stay far inside 64 bits.
constexpr std::int64_t kExponentCap = 1'000'000'000'000;

// Beyond these decimal exponents of the leading digit a double overflows or underflows to zero
// for certain; between them the standard parser decides.
constexpr std::int64_t kOverflowExponent = 310;
constexpr std::int64_t kUnderflowExponent = -330;

// A decimal mantissa and exponent, parsed exactly as the user typed them; the value is
// 0.<digits> scaled by ten to the power of `exponent` relative to the integer digits.
struct DecimalText {
  bool negative = false;
  std::string_view integerDigits;
  std::string_view fractionDigits;
  std::int64_t exponent = 0;
};

std::optional<DecimalText> ParseDecimalText(std::string_view text, char decimalSeparator) {
  DecimalText parsed;
  std::size_t pos = SkipSpaces(text, 0);
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    parsed.negative = text[pos] == '-';
    ++pos;
  }
  const std::size_t integerEnd = SkipDigits(text, pos);
  parsed.integerDigits = text.substr(pos, integerEnd - pos);
  pos = integerEnd;
  bool hasSeparator = false;
  if (pos < text.size() && text[pos] == decimalSeparator) {
    hasSeparator = true;
    const std::size_t fractionEnd = SkipDigits(text, pos + 1);
    parsed.fractionDigits = text.substr(pos + 1, fractionEnd - pos - 1);
    pos = fractionEnd;
  }
  if (parsed.integerDigits.empty() && parsed.fractionDigits.empty() && !hasSeparator) {
    return std::nullopt;
  }
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    bool exponentNegative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      exponentNegative = text[pos] == '-';
      ++pos;
    }
    const std::size_t exponentEnd = SkipDigits(text, pos);
    if (exponentEnd == pos) return std::nullopt;
    std::int64_t magnitude = 0;
    for (; pos < exponentEnd; ++pos) {
      magnitude = std::min(kExponentCap, magnitude * 10 + (text[pos] - '0'));
    }
    parsed.exponent = exponentNegative ? -magnitude : magnitude;
  }
  pos = SkipSpaces(text, pos);
  if (pos != text.size()) return std::nullopt;
  return parsed;
}

}  // namespace

std::optional<double> TextToDouble(std::string_view text, char decimalSeparator) {
  const std::optional<DecimalText> parsed = ParseDecimalText(text, decimalSeparator);
  if (!parsed) return std::nullopt;

  // Gather the significant digits without leading or trailing zeros, so that the text handed to
  // the standard parser is short and its exponent small whatever the user typed.
  std::string digits;
  digits.reserve(parsed->integerDigits.size() + parsed->fractionDigits.size());
  digits.append(parsed->integerDigits).append(parsed->fractionDigits);
  const std::size_t firstNonZero = digits.find_first_not_of('0');
  const double zero = parsed->negative ? -0.0 : 0.0;
  if (firstNonZero == std::string::npos) return zero;
  const std::size_t lastNonZero = digits.find_last_not_of('0');
  const auto trailingZeros = static_cast<std::int64_t>(digits.size() - 1 - lastNonZero);
  digits = digits.substr(firstNonZero, lastNonZero + 1 - firstNonZero);

  const std::int64_t scale =
      parsed->exponent - static_cast<std::int64_t>(parsed->fractionDigits.size()) + trailingZeros;
  const std::int64_t leadingExponent = scale + static_cast<std::int64_t>(digits.size()) - 1;
  if (leadingExponent > kOverflowExponent) return std::nullopt;
  if (leadingExponent < kUnderflowExponent) return zero;

  std::string canonical;
  canonical.reserve(digits.size() + 32);
  if (parsed->negative) canonical += '-';
  canonical += digits[0];
  canonical += '.';
  canonical.append(digits, 1);
  canonical += 'e';
  canonical += std::to_string(leadingExponent);

  double value = 0.0;
  const char* const end = canonical.data() + canonical.size();
  const std::from_chars_result result = std::from_chars(canonical.data(), end, value);
  if (result.ec == std::errc::result_out_of_range) {
    if (leadingExponent > 0) return std::nullopt;
    return zero;
  }
  if (result.ec != std::errc{} || result.ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::int32_t> TextToInt32(std::string_view text) {
  std::size_t pos = SkipSpaces(text, 0);
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  int base = 10;
  const std::string_view rest = text.substr(pos);
  if (rest.starts_with("0x") || rest.starts_with("0X")) {
    base = 16;
    pos += 2;
  } else if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
    base = 16;
    pos += 1;
  }
  const std::string_view digits = text.substr(pos);
  // from_chars into an unsigned type takes no sign and no prefix, so only bare digits pass.
  std::uint64_t magnitude = 0;
  const char* const end = digits.data() + digits.size();
  const std::from_chars_result result = std::from_chars(digits.data(), end, magnitude, base);
  if (digits.empty() || result.ec != std::errc{} || result.ptr != end) return std::nullopt;
  if (negative) {
    if (magnitude > std::uint64_t{2147483648}) return std::nullopt;
    return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
  }
  if (magnitude > std::uint64_t{2147483647}) return std::nullopt;
  return static_cast<std::int32_t>(magnitude);
}

namespace {

// A finite, non-zero double rounded to a number of significant digits: the digits with trailing
// zeros kept, and the decimal exponent of the first one.
struct RoundedDigits {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

RoundedDigits RoundToSignificant(double value, int significantDigits) {
  char buffer[64];
  const std::to_chars_result result = std::to_chars(
      buffer, buffer + sizeof buffer, value, std::chars_format::scientific, significantDigits - 1);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  RoundedDigits rounded;
  std::size_t pos = 0;
  if (text[pos] == '-') {
    rounded.negative = true;
    ++pos;
  }
  const std::size_t exponentMark = text.find('e', pos);
  for (std::size_t i = pos; i < exponentMark; ++i) {
    if (IsDigit(text[i])) rounded.digits += text[i];
  }
  std::size_t exponentPos = exponentMark + 1;
  if (text[exponentPos] == '+') ++exponentPos;
  std::from_chars(text.data() + exponentPos, text.data() + text.size(), rounded.exponent);
  return rounded;
}

}  // namespace

std::string FormatGeneral(double value, char decimalSeparator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0.0) return "0";

  RoundedDigits rounded = RoundToSignificant(value, 15);
  std::string& digits = rounded.digits;
  digits.erase(digits.find_last_not_of('0') + 1);
  const int exponent = rounded.exponent;

  std::string text = rounded.negative ? "-" : "";
  if (exponent >= -4 && exponent < 15) {
    if (exponent < 0) {
      text += '0';
      text += decimalSeparator;
      text.append(static_cast<std::size_t>(-exponent - 1), '0');
      text += digits;
    } else {
      const auto integerLength = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= integerLength) {
        text += digits;
        text.append(integerLength - digits.size(), '0');
      } else {
        text.append(digits, 0, integerLength);
        text += decimalSeparator;
        text.append(digits, integerLength);
      }
    }
    return text;
  }
  text += digits[0];
  if (digits.size() > 1) {
    text += decimalSeparator;
    text.append(digits, 1);
  }
  text += 'E';
  text += std::to_string(exponent);
  return text;
}

namespace {

constexpr std::size_t kReadoutWidth = 6;

std::string FixedOneDecimal(double value, char decimalSeparator) {
  const RoundedDigits rounded = RoundToSignificant(value, 7);
  std::string text;
  if (rounded.exponent < 6) {
    // Below a million, one decimal never needs more than seven significant digits.
    char buffer[32];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    text.assign(buffer, result.ptr);
    std::replace(text.begin(), text.end(), '.', decimalSeparator);
  } else {
    // Seven significant digits leave nothing for the decimal place, which shows as 0.
    if (rounded.negative) text += '-';
    text += rounded.digits;
    text.append(static_cast<std::size_t>(rounded.exponent) + 1 - rounded.digits.size(), '0');
    text += decimalSeparator;
    text += '0';
  }
  if (text.front() == '-' && text.find_first_of("123456789") == std::string::npos) {
    text.erase(0, 1);  // no "-0.0" for a level that rounds to zero
  }
  return text;
}

}  // namespace

std::string ReadoutText(double level, char decimalSeparator) {
  std::string text;
  if (std::isnan(level)) {
    text = "nan";
  } else if (std::isinf(level)) {
    text = level < 0 ? "-inf" : "inf";
  } else {
    text = FixedOneDecimal(level, decimalSeparator);
  }
  if (text.size() < kReadoutWidth) text.insert(0, kReadoutWidth - text.size(), ' ');
  return text;
}

std::string InLocalNotation(const std::string& text, char decimalSeparator) {
  if (TextToDouble(text, decimalSeparator)) return text;
  const char other = decimalSeparator == ',' ? '.' : ',';
  if (!TextToDouble(text, other)) return text;
  std::string local = text;
  std::replace(local.begin(), local.end(), other, decimalSeparator);
  return TextToDouble(local, decimalSeparator) ? local : text;
}

}  // namespace sonabar
