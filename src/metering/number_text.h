// The number conversions the meter's texts go through: the calibration and decay boxes, the
// headroom label and the two readouts. The decimal separator is the user's, passed in; it must
// not be a digit, a sign, a space or the letter E. Nothing here throws on any text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sonabar {

// Calibration text to a number: optional leading spaces, optional "+" or "-", digits with at most
// one decimal separator (at least a digit or the separator), optional exponent (E or e, optional
// sign, digits), optional trailing spaces, nothing else. Too large for a double is a failure;
// too small becomes zero.
std::optional<double> TextToDouble(std::string_view text, char decimalSeparator);

// A stored calibration text as the user's notation writes it: one that does not convert with
// `decimalSeparator` but does with the other separator ("1,5" saved under a decimal comma, read
// under a decimal point) comes back with the separator exchanged ("1.5"); every other text comes
// back as it stands, so the calibration box's own rule still judges it.
std::string InLocalNotation(const std::string& text, char decimalSeparator);

// Decay text to a signed 32-bit integer: optional leading spaces, optional "+" or "-", then
// decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X"; nothing after the
// digits, not even a space. The value must fit.
std::optional<std::int32_t> TextToInt32(std::string_view text);

// General format, as the headroom label shows it: at most 15 significant digits, trailing zeros
// dropped, zero (also negative zero) as "0", plain notation from 0.0001 up to below 1E15 and
// scientific ("1.5E-5", "2E20") outside that. Infinities and NaN come out as "INF", "-INF", "NAN".
std::string FormatGeneral(double value, char decimalSeparator);

// A readout: fixed notation with one decimal and at most 7 significant digits, right-aligned in
// six characters ("-12.3" gets one leading space). A longer reading is kept whole, since cutting
// it would drop its leading digits or its minus sign. A value that rounds to zero shows "0.0"
// without a sign; silence (minus infinity) shows "-inf".
std::string ReadoutText(double level, char decimalSeparator);

}  // namespace sonabar
