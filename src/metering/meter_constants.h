// The meter's own fixed numbers: buffer geometry, thresholds, hold times and the two colours the
// cycle itself hands to the drawing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sonabar {

// A colour as the forms library stores it: 0x00BBGGRR, red in the low byte.
using TColor = std::uint32_t;

inline constexpr int kFramesPerBuffer = 1100;
inline constexpr std::size_t kBytesPerFrame = 4;  // left then right, 16-bit little-endian each
inline constexpr std::size_t kBufferBytes = kFramesPerBuffer * kBytesPerFrame;

inline constexpr double kFullScale = 32768.0;
// A peak must exceed this (0.890625 of full scale, 1.01 dB below it) to light the lamp.
inline constexpr std::int32_t kOverloadThreshold = 29184;
inline constexpr std::int32_t kOverloadHoldCycles = 10;
inline constexpr std::int32_t kPeakHoldCycles = 75;

inline constexpr std::int32_t kMinBar = 1;
inline constexpr std::int32_t kMaxBar = 255;

inline constexpr double kCalibrationFallbackDb = 0.0;
inline constexpr std::int32_t kDecayFallback = 2;

// Left edges of the two bar columns; a marker line covers the bar's 20 columns.
inline constexpr int kLeftBarX = 44;
inline constexpr int kRightBarX = 84;
inline constexpr int kMarkerLength = 20;

// ANDed with a bar colour, gives the colour of the unlit green zone.
inline constexpr TColor kDimMask = 0x292929;
inline constexpr TColor kMarkerPenColour = 0x3EFFFF;

}  // namespace sonabar
