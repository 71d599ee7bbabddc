#include "metering/peak_scan.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace sonabar
