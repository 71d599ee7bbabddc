// Where the meter face and the live bars sit, and their fixed colours. Heights are measured
// upward from the baseline: height h lies at y = baseline - h.
#pragma once

#include <array>
#include <cstdint>

#include "platform/vcl/vcl_types.h"

namespace sonabar::face {

// The window's outer height minus this is the baseline (316 at the designed 412).
inline constexpr int kBaselineOffset = 96;

// The black panel, with a white frame line along its bottom and its right edge.
inline constexpr int kPanelLeft = 4;
inline constexpr int kPanelRight = 116;
inline constexpr int kPanelTopAboveBaseline = 278;
inline constexpr int kPanelBottomBelowBaseline = 12;

inline constexpr std::array<std::uint8_t, 8> kMajorTicks{1, 36, 73, 109, 146, 182, 219, 255};
// One between each pair of major ticks from height 36 up.
inline constexpr std::array<std::uint8_t, 6> kMinorTicks{55, 91, 128, 164, 200, 237};
inline constexpr int kLeftTickX = 32;
inline constexpr int kRightTickX = 72;
inline constexpr int kMajorTickLength = 6;
inline constexpr int kMinorTickIndent = 2;

// Each bar column is 20 pixels wide and reaches from height 0 to 256; a peak-hold marker line
// covers exactly its columns.
inline constexpr int kLeftBarX = 44;
inline constexpr int kRightBarX = 84;
inline constexpr int kBarWidth = 20;
inline constexpr int kBarTop = 256;
inline constexpr int kRedZoneStart = 219;
inline constexpr int kAmberZoneStart = 146;

// ANDed with a bar's colour, gives the colour of its unlit green zone.
inline constexpr vcl::TColor kDimMask = 0x292929;
inline constexpr vcl::TColor kYellowLit = 0x02D8FD;
inline constexpr vcl::TColor kYellowUnlit = 0x002929;
inline constexpr vcl::TColor kRedLit = vcl::clRed;
inline constexpr vcl::TColor kRedUnlit = 0x000029;

inline constexpr vcl::TColor kMarkerColour = 0x3EFFFF;

inline constexpr vcl::TColor kLampOn = vcl::clRed;
inline constexpr vcl::TColor kLampOff = 0x000029;
inline constexpr vcl::TColor kLampUntouched = 0x000046;

}  // namespace sonabar::face
