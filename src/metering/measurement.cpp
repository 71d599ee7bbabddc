/*
 * Turns one buffer's peaks into decibel levels, lamp changes, bar heights and marker heights. The
 * caller owns all state: overHold, held and hold come in by reference and must persist from cycle
 * to cycle, or the countdowns start over.
 */
#include "metering/measurement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "metering/meter_constants.h"

namespace sonabar {

double CalFactorFor(double calDb) {
  const double factor = 10.0 * std::pow(10.0, calDb / 20.0);
  // Also catches NaN, so the factor is always at least 1.0.
  return factor >= 1.0 ? factor : 1.0;
}

double LevelFor(double peak, double calDb) {
  if (!(peak > 0.0)) return -std::numeric_limits<double>::infinity();
  return 20.0 * std::log10(peak / kFullScale) - calDb;
}

LampChange DecideOverload(std::int32_t peakL, std::int32_t peakR, bool peakHold,
                          std::int32_t& overHold) {
  return DecideOverload(peakL > kOverloadThreshold || peakR > kOverloadThreshold, peakHold,
                        overHold);
}

LampChange DecideOverload(bool overload, bool peakHold, std::int32_t& overHold) {
  if (overload) {
    overHold = kOverloadHoldCycles;
    return LampChange::kOn;
  }
  if (peakHold) return LampChange::kNone;
  // After an overload has set 10, quiet cycles count 9, 8 and so on, and the tenth returns kOff.
  if (overHold > 0) --overHold;
  return overHold < 1 ? LampChange::kOff : LampChange::kNone;
}

std::int32_t MoveBar(std::int32_t bar, std::int32_t target, std::int32_t decayRate) {
  // Worked in 64 bits: a bar minus a decay near INT32_MIN leaves the 32-bit range.
  const std::int64_t moved = bar > target ? std::int64_t{bar} - decayRate : target;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(moved, kMinBar, kMaxBar));
}

PeakHoldStep AdvancePeakHold(std::int32_t bar, bool peakHold, std::int32_t& held,
                             std::int32_t& hold) {
  PeakHoldStep step;
  if (bar > held) {
    step.newPeak = true;
    held = bar;
    hold = kPeakHoldCycles;
  }
  if (hold > 0) {
    step.drawMarker = true;
    step.markerHeight = held;
    // With peakHold on, a hold stays where it is until the caller sets it to 1; that cycle still
    // draws the marker, then clears held, so the next bar, at least 1, starts a new hold.
    if (!peakHold || hold == 1) --hold;
    if (hold == 0) held = 0;
  }
  return step;
}

}  // namespace sonabar
