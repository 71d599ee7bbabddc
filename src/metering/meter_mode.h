// What the bars and readouts measure. Sample peaks are the meter's own way and the default; the
// others measure to the standards broadcasters work to.
#pragma once

#include <cstdint>

namespace sonabar {

// The numbers are what the settings keep.
enum class MeterMode : std::int32_t {
  kSamplePeak = 0,
  kTruePeak = 1,   // between the samples too, in dBTP
  kPpmTypeI = 2,   // the needle of a DIN or Nordic programme meter
  kPpmTypeII = 3,  // the needle of a BBC or EBU programme meter
};

// A kept number read as a mode; anything else is the meter's own way.
constexpr MeterMode MeterModeFrom(std::int64_t stored) {
  return stored >= 0 && stored <= 3 ? static_cast<MeterMode>(stored) : MeterMode::kSamplePeak;
}

// A programme meter's needle has its own fall; the bars then follow it, and the decay rate
// does not apply.
constexpr bool FollowsANeedle(MeterMode mode) {
  return mode == MeterMode::kPpmTypeI || mode == MeterMode::kPpmTypeII;
}

}  // namespace sonabar
