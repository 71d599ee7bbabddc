// The system's wave input (winmm) recording a tone of known level from a private sound
// server: under Wine, winmm records from PulseAudio's default source, which the test
// fixture has made the monitor of a null sink playing the tone.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <set>

#include "message_window.h"
#include "open_device.h"
#include "platform/wavein/wavein.h"
#include "wave_buffer.h"

namespace {

using namespace std::chrono_literals;

double DecibelsOf(int peak) { return 20.0 * std::log10(peak / 32768.0); }

// The tone's level in dBFS, as the fixture plays it.
double ToneDecibels() {
  const char* tone = std::getenv("SONABAR_TONE_DB");
  return tone != nullptr ? std::atof(tone) : -6.0;
}

class WinmmWaveInTest : public testing::Test {
 protected:
  void TearDown() override {
    if (device_ == nullptr) return;
    // Every buffer back and unprepared before the close, as Windows requires.
    waveInReset(device_);
    while (!queued_.empty()) {
      const auto message = window_.NextData(2s);
      if (!message) break;
      waveInUnprepareHeader(device_, message->Header(), sizeof(WAVEHDR));
      Forget(message->Header());
    }
    waveInClose(device_);
  }

  void Queue() {
    auto buffer = QueueBuffer(device_);
    ASSERT_NE(buffer, nullptr);
    queued_.push_back(&buffer->header);
    held_.emplace(&buffer->header, std::move(buffer));
  }

  void Forget(WAVEHDR* header) {
    held_.erase(header);
    std::erase(queued_, header);
  }

  // One run of the meter's buffer cycle on the oldest queued buffer, which must be the one
  // that comes back; returns its peak.
  int Cycle() {
    const auto message = window_.NextData(2s);
    if (!message) {
      ADD_FAILURE() << "no buffer came back";
      return -1;
    }
    EXPECT_EQ(message->wParam, reinterpret_cast<WPARAM>(device_));
    WAVEHDR* header = message->Header();
    EXPECT_EQ(header, queued_.front()) << "buffers come back in the order they were added";
    EXPECT_EQ(header->dwFlags & (WHDR_DONE | WHDR_INQUEUE), WHDR_DONE);
    EXPECT_EQ(header->dwBytesRecorded, kBufferBytes);
    EXPECT_EQ(waveInUnprepareHeader(device_, header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    const int peak = PeakOf(*header);
    Forget(header);
    Queue();
    return peak;
  }

  DeviceWindow window_;
  HWAVEIN device_ = nullptr;
  std::deque<WAVEHDR*> queued_;
  std::map<WAVEHDR*, std::unique_ptr<WaveBuffer>> held_;
};

TEST_F(WinmmWaveInTest, RecordsTheToneAtItsLevelInOrderAndResetReturnsEveryBuffer) {
  OpenAsTheMeterDoes(device_, window_);
  for (int i = 0; i < 3; ++i) Queue();
  ASSERT_EQ(waveInStart(device_), MMSYSERR_NOERROR);

  // About two seconds of buffers; the first few may straddle the start of the stream.
  const double tone = ToneDecibels();
  for (int i = 0; i < 80; ++i) {
    const int peak = Cycle();
    if (i < 4) continue;
    EXPECT_NEAR(DecibelsOf(peak), tone, 0.1) << "buffer " << i << ", peak " << peak;
  }

  std::set<WAVEHDR*> queued(queued_.begin(), queued_.end());
  ASSERT_EQ(waveInReset(device_), MMSYSERR_NOERROR);
  for (int i = 0; i < 3; ++i) {
    const auto message = window_.NextData(2s);
    ASSERT_TRUE(message.has_value()) << "only " << i << " buffers came back from the reset";
    EXPECT_EQ(queued.erase(message->Header()), 1u);
    EXPECT_LE(message->Header()->dwBytesRecorded, kBufferBytes);
    EXPECT_EQ(message->Header()->dwFlags & (WHDR_DONE | WHDR_INQUEUE), WHDR_DONE);
    EXPECT_EQ(waveInUnprepareHeader(device_, message->Header(), sizeof(WAVEHDR)), 0u);
    Forget(message->Header());
  }
  EXPECT_EQ(waveInClose(device_), MMSYSERR_NOERROR);
  device_ = nullptr;
  const auto closed = window_.Next(1s);
  ASSERT_TRUE(closed.has_value());
  EXPECT_EQ(closed->msg, MM_WIM_CLOSE);
  EXPECT_FALSE(window_.Next(100ms).has_value()) << "nothing arrives after the close";
}

TEST_F(WinmmWaveInTest, RefusesWhatTheMeterNeverAsksForWithTheSystemsCodes) {
  const WAVEFORMATEX format = MeterFormat();
  EXPECT_EQ(waveInOpen(nullptr, 1000, &format, 0, 0, WAVE_FORMAT_QUERY), MMSYSERR_BADDEVICEID);
  HWAVEIN device = nullptr;
  // Only windows are told of buffers: an event or thread callback is not ours to give.
  EXPECT_EQ(waveInOpen(&device, 0, &format, 0, 0, 0x00050000), MMSYSERR_INVALFLAG);
  EXPECT_EQ(device, nullptr);

  OpenAsTheMeterDoes(device_, window_);
  WaveBuffer buffer;
  EXPECT_NE(waveInAddBuffer(device_, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR)
      << "an unprepared buffer is refused";
  EXPECT_EQ(waveInClose(device_), MMSYSERR_NOERROR);
  device_ = nullptr;
  const auto closed = window_.Next(1s);
  ASSERT_TRUE(closed.has_value());
  EXPECT_EQ(closed->msg, MM_WIM_CLOSE);
}

}  // namespace
