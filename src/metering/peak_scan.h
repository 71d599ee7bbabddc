// The largest absolute sample of each channel in one recorded buffer.
#pragma once

#include <cstdint>
#include <span>

#include "metering/meter_constants.h"

namespace sonabar {

struct Peaks {
  std::int32_t left = 0;   // 0 to 32768
  std::int32_t right = 0;  // 0 to 32768
};

// Scans all 1100 frames, also of a buffer that came back only partly filled: the absolute value
// of -32768 counts as 32768.
Peaks ScanPeaks(std::span<const std::uint8_t, kBufferBytes> buffer);

}  // namespace sonabar
