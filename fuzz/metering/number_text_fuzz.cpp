// Feeds any bytes to the calibration and decay conversions. The first byte picks the decimal
// separator; the rest is the box's text. Accepted values must be finite, survive the way back
// through their own text, and format without trouble.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "metering/number_text.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

void CheckCalibration(std::string_view text, char separator) {
  const std::optional<double> value = sonabar::TextToDouble(text, separator);
  if (!value) return;
  Check(std::isfinite(*value));
  // The headroom label shows 15 significant digits, which read back to within rounding.
  const std::optional<double> again =
      sonabar::TextToDouble(sonabar::FormatGeneral(*value, separator), separator);
  Check(again.has_value());
  const double tolerance =
      std::max(1e-14 * std::abs(*value), 2 * std::numeric_limits<double>::denorm_min());
  Check(std::abs(*again - *value) <= tolerance);
  Check(sonabar::ReadoutText(*value, separator).size() >= 6);
}

void CheckDecay(std::string_view text) {
  const std::optional<std::int32_t> value = sonabar::TextToInt32(text);
  if (!value) return;
  Check(sonabar::TextToInt32(std::to_string(*value)) == value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char separator = (data[0] & 1) != 0 ? ',' : '.';
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  CheckCalibration(text, separator);
  CheckDecay(text);
  return 0;
}
