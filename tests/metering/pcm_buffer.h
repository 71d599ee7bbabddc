// Builds recorded buffers sample by sample, in the device's byte layout.
#pragma once

#include <array>
#include <cstdint>

#include "metering/meter_constants.h"

namespace sonabar::testing {

// Holds one buffer of interleaved stereo 16-bit samples as little-endian bytes. SetFrame turns a
// frame number, which must lie in 0 to kFramesPerBuffer - 1, into a byte offset, and Put splits
// each sample there. Storage starts zeroed, so frames never set are silence.
class PcmBuffer {
 public:
  PcmBuffer() = default;
  PcmBuffer(std::int16_t left, std::int16_t right) {
    for (int i = 0; i < kFramesPerBuffer; ++i) SetFrame(i, left, right);
  }

  PcmBuffer& SetFrame(int frame, std::int16_t left, std::int16_t right) {
    // Frame 7 puts left at bytes 28-29, right at 30-31.
    Put(frame * 4, left);
    Put(frame * 4 + 2, right);
    return *this;
  }

  const std::uint8_t* data() const { return bytes_.data(); }
  const std::array<std::uint8_t, kBufferBytes>& bytes() const { return bytes_; }

 private:
  void Put(int offset, std::int16_t sample) {
    const auto raw = static_cast<std::uint16_t>(sample);
    bytes_[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(raw & 0xFF);
    bytes_[static_cast<std::size_t>(offset) + 1] = static_cast<std::uint8_t>(raw >> 8);
  }

  std::array<std::uint8_t, kBufferBytes> bytes_{};
};

}  // namespace sonabar::testing
