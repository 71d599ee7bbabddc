#include "metering/peak_scan.h"

#include <algorithm>

namespace sonabar {

namespace {

// Little-endian whatever the host, widened so that -32768 has an absolute value.
inline std::int32_t SampleAt(const std::uint8_t* bytes) {
  const auto raw = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
  return static_cast<std::int16_t>(raw);
}

inline std::int32_t Magnitude(std::int32_t sample) { return sample < 0 ? -sample : sample; }

}  // namespace

Peaks ScanPeaks(std::span<const std::uint8_t, kBufferBytes> buffer) {
  // Branch-free max per lane keeps the loop vectorisable.
  std::int32_t left = 0;
  std::int32_t right = 0;
  const std::uint8_t* frame = buffer.data();
  for (int i = 0; i < kFramesPerBuffer; ++i, frame += kBytesPerFrame) {
    left = std::max(left, Magnitude(SampleAt(frame)));
    right = std::max(right, Magnitude(SampleAt(frame + 2)));
  }
  return {left, right};
}

}  // namespace sonabar
