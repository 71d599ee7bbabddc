// Sample buffers as the meter reads them: 1100 stereo frames of 16-bit samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sonabar {

// A stereo buffer of one constant sample per channel.
inline std::vector<std::int16_t> Constant(std::int16_t left, std::int16_t right) {
  std::vector<std::int16_t> samples(2 * 1100);
  for (std::size_t i = 0; i < samples.size(); i += 2) {
    samples[i] = left;
    samples[i + 1] = right;
  }
  return samples;
}

}  // namespace sonabar
