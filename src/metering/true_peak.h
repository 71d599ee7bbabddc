// The true peak of each channel: the signal between its samples, found by interpolating four
// points per sample, as broadcast loudness meters measure it. A sample peak can read up to
// about 3 dB low when the waveform's top falls between two samples; this does not.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "metering/meter_constants.h"

namespace sonabar {

// Absolute levels in sample units: full scale is 32768, and a true peak may go above it.
struct ChannelLevels {
  double left = 0.0;
  double right = 0.0;
};

// The interpolation filter: twelve taps for each of the three points between two samples
// (the fourth point is the sample itself). Least-squares fractional delays, flat to 0.06 dB
// up to 15 kHz and never above unity gain by more than 1 % beyond.
inline constexpr int kTruePeakTaps = 12;
inline constexpr int kTruePeakPhases = 4;
extern const std::array<std::array<float, kTruePeakTaps>, kTruePeakPhases - 1> kTruePeakFilter;

class TruePeakScanner {
 public:
  // The largest absolute value of each channel over this buffer, at its samples and the
  // points between them. The points near the buffer's end need the next buffer's first
  // samples, so they count with it: a reading lags the sound by six samples.
  ChannelLevels Scan(std::span<const std::uint8_t, kBufferBytes> buffer);

  // Forgets the signal so far, as at the start of a recording.
  void Reset();

 private:
  // The samples the points before the first of this buffer need.
  static constexpr std::size_t kCarried = kTruePeakTaps - 1;
  static constexpr std::size_t kSpan = kCarried + kFramesPerBuffer;

  static float ChannelPeak(const std::array<float, kSpan>& samples);

  std::array<float, kSpan> left_{};
  std::array<float, kSpan> right_{};
};

}  // namespace sonabar
