// The per-buffer arithmetic of the meter: calibration factor, levels, the overload lamp, the bar
// moves and peak hold. Pure functions over the state they are handed; the cycle strings them
// together and issues the drawing.
#pragma once

#include <cstdint>

namespace sonabar {

// 10 x 10^(calDb/20), never below 1.0. A calibration of some thousands of dB overflows to
// infinity, which the scale lookup turns into index 0.
double CalFactorFor(double calDb);

// 20 log10(peak / 32768) - calDb. A silent channel (peak 0) has no finite level: minus infinity.
// A true peak or a needle's reading may lie between whole samples, and above full scale.
double LevelFor(double peak, double calDb);

enum class LampChange { kNone, kOn, kOff };

// Lights the lamp on a peak above 29184 and restarts its hold; without PeakHold counts the hold
// down and asks for the lamp off once it has run out (again on every such cycle); with PeakHold
// changes nothing.
LampChange DecideOverload(std::int32_t peakL, std::int32_t peakR, bool peakHold,
                          std::int32_t& overHold);
// The same once it is decided whether this buffer is an overload.
LampChange DecideOverload(bool overload, bool peakHold, std::int32_t& overHold);

// A bar rises to its target at once and falls by decayRate above it, then is clamped to 1..255.
// Any decay, however negative, is safe.
std::int32_t MoveBar(std::int32_t bar, std::int32_t target, std::int32_t decayRate);

struct PeakHoldStep {
  bool newPeak = false;     // show the readouts again
  bool drawMarker = false;  // draw the marker line at markerHeight
  std::int32_t markerHeight = 0;
};

// One channel's peak hold for one cycle: a bar above the held height starts a new hold of 75
// cycles; a running hold draws its marker and counts down (with PeakHold on, only from 1);
// at 0 the held height is dropped.
PeakHoldStep AdvancePeakHold(std::int32_t bar, bool peakHold, std::int32_t& held,
                             std::int32_t& hold);

}  // namespace sonabar
