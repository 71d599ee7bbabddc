#include "metering/peak_scan.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace sonabar {

namespace {

// Samples are interleaved left, right, left, ... so in a block of eight the even lanes are left
// and the odd lanes right. Keeping each lane's largest and smallest sample as 16-bit values lets
// the compiler turn a block into one vector max and one vector min; the magnitude is taken only
// at the end, in 32 bits, where -32768 has one.
constexpr int kLanes = 8;
constexpr std::size_t kBlockBytes = kLanes * sizeof(std::int16_t);

struct LaneExtremes {
  std::int16_t highest[kLanes] = {};
  std::int16_t lowest[kLanes] = {};

  void Take(const std::int16_t (&samples)[kLanes]) {
    for (int lane = 0; lane < kLanes; ++lane) {
      highest[lane] = std::max(highest[lane], samples[lane]);
      lowest[lane] = std::min(lowest[lane], samples[lane]);
    }
  }

  void TakeBlock(const std::uint8_t* bytes) {
    std::int16_t samples[kLanes];
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(samples, bytes, sizeof samples);
    } else {
      for (int lane = 0; lane < kLanes; ++lane, bytes += 2) {
        samples[lane] =
            static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
      }
    }
    Take(samples);
  }

  void MergeInto(Peaks& peaks) const {
    for (int lane = 0; lane < kLanes; ++lane) {
      const std::int32_t magnitude =
          std::max<std::int32_t>(highest[lane], -std::int32_t{lowest[lane]});
      std::int32_t& peak = lane % 2 == 0 ? peaks.left : peaks.right;
      peak = std::max(peak, magnitude);
    }
  }
};

static_assert(kBufferBytes % kBlockBytes == 0);

}  // namespace

Peaks ScanPeaks(std::span<const std::uint8_t, kBufferBytes> buffer) {
  // Two independent sets of lanes halve the dependency chain through the loop.
  LaneExtremes even;
  LaneExtremes odd;
  const std::uint8_t* block = buffer.data();
  const std::uint8_t* const end = block + kBufferBytes;
  for (; end - block >= static_cast<std::ptrdiff_t>(2 * kBlockBytes); block += 2 * kBlockBytes) {
    even.TakeBlock(block);
    odd.TakeBlock(block + kBlockBytes);
  }
  if (block != end) even.TakeBlock(block);
  Peaks peaks;
  even.MergeInto(peaks);
  odd.MergeInto(peaks);
  return peaks;
}

}  // namespace sonabar
