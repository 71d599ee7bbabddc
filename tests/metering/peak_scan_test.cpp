/*
 * Checks ScanPeaks, which gives the largest absolute sample of each channel in one buffer.
 * Hand-made buffers pin down the extremes, the first and last frames and the byte order. Random
 * buffers are then compared with a plain loop that computes the peaks while it fills the buffer.
 */
#include "metering/peak_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "pcm_buffer.h"

namespace sonabar {
namespace {

using testing::PcmBuffer;

TEST(PeakScanTest, FindsEachChannelsLargestMagnitude) {
  struct Case {
    const char* name;
    PcmBuffer buffer;
    std::int32_t left, right;
  };
  const Case cases[] = {
      {"silence", PcmBuffer(), 0, 0},
      {"constant", PcmBuffer(1000, -2000), 1000, 2000},
      {"negative full scale", PcmBuffer().SetFrame(500, -32768, 0), 32768, 0},
      {"positive full scale", PcmBuffer().SetFrame(0, 0, 32767), 0, 32767},
      {"negative full scale right", PcmBuffer(5, 5).SetFrame(6, 0, -32768), 5, 32768},
      {"first frame", PcmBuffer(10, 10).SetFrame(0, -300, 400), 300, 400},
      {"last frame", PcmBuffer(10, 10).SetFrame(1099, 300, -400), 300, 400},
      // Low bytes with the top bit set must not leak a sign into the high byte.
      {"byte order", PcmBuffer().SetFrame(7, 0x00FF, 0x0180), 0x00FF, 0x0180},
  };
  for (const Case& c : cases) {
    const Peaks peaks = ScanPeaks(c.buffer.bytes());
    EXPECT_EQ(peaks.left, c.left) << c.name;
    EXPECT_EQ(peaks.right, c.right) << c.name;
  }
}

TEST(PeakScanTest, AgreesWithASampleBySampleScanOnNoise) {
  // The fixed seed repeats the same rounds on every run, so a failing round number can be
  // reproduced.
  std::mt19937 random(20261216);
  for (int round = 0; round < 200; ++round) {
    // Narrow ranges put the peaks at random frames and lanes.
    const int limit = 1 << (round % 16);
    // Round 0 draws from -1 to 0; round 15 has limit 32768 and draws from -32768 to 32767, exactly
    // what 16 bits hold.
    std::uniform_int_distribution<int> sample(-limit, limit - 1);
    PcmBuffer buffer;
    Peaks expected;
    for (int frame = 0; frame < kFramesPerBuffer; ++frame) {
      const auto left = static_cast<std::int16_t>(sample(random));
      const auto right = static_cast<std::int16_t>(sample(random));
      buffer.SetFrame(frame, left, right);
      // Widened before abs, so that -32768 gives 32768, which 16 bits cannot hold.
      expected.left = std::max(expected.left, std::abs(std::int32_t{left}));
      expected.right = std::max(expected.right, std::abs(std::int32_t{right}));
    }
    const Peaks peaks = ScanPeaks(buffer.bytes());
    ASSERT_EQ(peaks.left, expected.left) << "round " << round;
    ASSERT_EQ(peaks.right, expected.right) << "round " << round;
  }
}

}  // namespace
}  // namespace sonabar
