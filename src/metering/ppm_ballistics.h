// A peak programme meter's needle, worked out sample by sample: it rises over an integration
// time, so a short burst reads lower than a steady tone of the same level, and falls back at
// a fixed rate in dB per second. The two kinds broadcasters work to:
//   Type I (DIN, Nordic): a 5 ms burst reads 2 dB low; falls 20 dB in 1.7 s;
//   Type II (BBC, EBU):   a 10 ms burst reads 2 dB low; falls 24 dB in 2.8 s.
// A steady tone reads its peak level, as a sample-peak meter reads it.
#pragma once

#include <cstdint>
#include <span>

#include "metering/meter_constants.h"
#include "metering/true_peak.h"

namespace sonabar {

enum class PpmType { kTypeI, kTypeII };

// Two rising stages in a row, each charging towards what feeds it only while it is below;
// one stage alone gives a burst-length curve too steep for the broadcasters' tables of short
// bursts. The time constants were fitted to those tables at 44 100 Hz with 5 kHz bursts
// (scripts/ppm-times.py).
struct PpmTimes {
  double firstRiseSeconds;
  double secondRiseSeconds;
  double fallDbPerSecond;
};

PpmTimes TimesOf(PpmType type);

class PpmBallistics {
 public:
  explicit PpmBallistics(PpmType type);

  // The highest the needle of each channel stood while this buffer played, in sample units.
  ChannelLevels Scan(std::span<const std::uint8_t, kBufferBytes> buffer);

  // The needle at rest, as at the start of a recording.
  void Reset();

 private:
  struct Needle {
    double first = 0.0;
    double second = 0.0;
  };
  double Step(Needle& needle, double sample) const;

  double firstRise_;
  double secondRise_;
  double fall_;
  // Brings a steady tone's reading to its peak.
  double scale_ = 1.0;
  Needle left_;
  Needle right_;
};

}  // namespace sonabar
