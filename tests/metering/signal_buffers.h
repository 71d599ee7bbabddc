// A signal given as a function of the sample's index, cut into recorded buffers one after
// another, so that measurements that carry state from buffer to buffer see it whole.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

#include "pcm_buffer.h"

namespace sonabar::testing {

inline constexpr double kRate = 44100.0;

// Rounded to 16 bits and clipped, as a recording would hold it.
inline std::int16_t ToSample(double value) {
  return static_cast<std::int16_t>(std::clamp(std::round(value), -32768.0, 32767.0));
}

// The `index`-th buffer of `signal` (the same on both channels).
inline PcmBuffer BufferOf(const std::function<double(long)>& signal, long index) {
  PcmBuffer buffer;
  for (int i = 0; i < kFramesPerBuffer; ++i) {
    const std::int16_t sample = ToSample(signal(index * kFramesPerBuffer + i));
    buffer.SetFrame(i, sample, sample);
  }
  return buffer;
}

// A sine of `amplitude` (sample units) at `hz`, starting at `phase` radians.
inline std::function<double(long)> Sine(double amplitude, double hz, double phase = 0.0) {
  return [=](long n) {
    return amplitude *
           std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(n) / kRate + phase);
  };
}

inline double Db(double ratio) { return 20.0 * std::log10(ratio); }

}  // namespace sonabar::testing
