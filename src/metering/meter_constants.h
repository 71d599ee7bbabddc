// The meter's own fixed numbers: buffer geometry, thresholds, hold times and the fallbacks of
// the two boxes the cycle reads.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sonabar {

inline constexpr int kFramesPerBuffer = 1100;
inline constexpr std::size_t kBytesPerFrame = 4;  // left then right, 16-bit little-endian each
inline constexpr std::size_t kBufferBytes = kFramesPerBuffer * kBytesPerFrame;

inline constexpr double kFullScale = 32768.0;
// A peak must exceed this (0.890625 of full scale, 1.01 dB below it) to light the lamp.
inline constexpr std::int32_t kOverloadThreshold = 29184;
inline constexpr std::int32_t kOverloadHoldCycles = 10;
// Measuring true peaks, the lamp lights when a peak reaches -1 dBTP, the most programme may
// reach for broadcast: 10^(-1/20) of full scale.
inline constexpr double kTruePeakOverload = 29204.51;
inline constexpr std::int32_t kPeakHoldCycles = 75;

inline constexpr std::int32_t kMinBar = 1;
inline constexpr std::int32_t kMaxBar = 255;

inline constexpr double kCalibrationFallbackDb = 0.0;
inline constexpr std::int32_t kDecayFallback = 2;

}  // namespace sonabar
