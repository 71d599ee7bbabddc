// The device suite's fixture (wavein_device_test.cpp, wavein_inputs_test.cpp): one test's
// device of one backend (wavein_backends.h), the window it posts to and the buffers it was
// given, with the meter's buffer cycle; and the backends' cases the suites run over.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "message_window.h"
#include "open_device.h"
#include "platform/wavein/wavein.h"
#include "wave_buffer.h"
#include "wavein_backends.h"

// About two seconds of the meter's buffers, of which the first may straddle the start.
inline constexpr int kRecordedBuffers = 80;
inline constexpr int kSettlingBuffers = 2;

inline double DecibelsOf(int peak) { return 20.0 * std::log10(peak / 32768.0); }

// The left channel's largest step from one frame to the next, the first frame's taken from
// `previous` (the last frame of the buffer before), which is then set to this buffer's last.
inline int LargestLeftStep(const WAVEHDR& header, std::int16_t& previous) {
  int largest = 0;
  for (int frame = 0; frame < kBufferFrames; ++frame) {
    std::int16_t sample;
    std::memcpy(&sample, header.lpData + 4 * frame, sizeof sample);
    largest = std::max(largest, std::abs(sample - previous));
    previous = sample;
  }
  return largest;
}

// One test's device of one backend: its server, the window it posts to, and the buffers it
// was given, in the order they were added.
class DeviceTest : public testing::Test {
 protected:
  // Starts (or finds) the backend's server and sets up the loop the device is to run in.
  void Begin(const WaveInBackendKind& backend, const DeviceLoopKind* loop = nullptr) {
    server_ = backend.server();
    ASSERT_TRUE(server_->Ready()) << "the " << backend.name << " backend's server is not there";
    if (loop != nullptr) loop_ = loop->enter(window_);
  }

  void TearDown() override {
    CloseDevice();
    loop_.reset();
  }

  void Open(UINT deviceId = 0) { OpenAsTheMeterDoes(device_, window_, deviceId); }

  // Ends the recording as the meter does at its close: every buffer back and unprepared
  // before the close, as Windows requires.
  void CloseDevice() {
    using namespace std::chrono_literals;
    if (device_ == nullptr) return;
    waveInReset(device_);
    while (!queued_.empty()) {
      const auto message = window_.NextData(2s);
      if (!message) break;
      waveInUnprepareHeader(device_, message->Header(), sizeof(WAVEHDR));
      Forget(message->Header());
    }
    waveInClose(device_);
    device_ = nullptr;
    // Whatever this device still posts comes before its close notice; a device opened next
    // must not meet it.
    while (const auto message = window_.Next(1s)) {
      if (message->msg == MM_WIM_CLOSE) break;
    }
  }

  void Queue() { ASSERT_EQ(TryQueue(), MMSYSERR_NOERROR); }

  // Prepares and adds a fresh buffer, kept while the device has it; what the add answered.
  MMRESULT TryQueue() {
    auto buffer = std::make_unique<WaveBuffer>();
    EXPECT_EQ(waveInPrepareHeader(device_, &buffer->header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    const MMRESULT added = waveInAddBuffer(device_, &buffer->header, sizeof(WAVEHDR));
    if (added != MMSYSERR_NOERROR) {
      EXPECT_EQ(waveInUnprepareHeader(device_, &buffer->header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
      return added;
    }
    queued_.push_back(&buffer->header);
    held_.emplace(&buffer->header, std::move(buffer));
    return added;
  }

  // What the device answered to the meter's next steps once its stream was lost.
  struct AfterTheLoss {
    MMRESULT add;
    MMRESULT start;
  };

  // Once the stream is lost: takes back every queued buffer, which must all come, then takes
  // the meter's next steps, a fresh buffer prepared and added, and a start.
  AfterTheLoss TakeBackEveryBufferAndTryAnother() {
    using namespace std::chrono_literals;
    while (!queued_.empty()) {
      const auto message = window_.NextData(5s);
      if (!message) {
        ADD_FAILURE() << queued_.size() << " buffers never came back";
        return {MMSYSERR_NOERROR, MMSYSERR_NOERROR};
      }
      EXPECT_EQ(waveInUnprepareHeader(device_, message->Header(), sizeof(WAVEHDR)), 0u);
      Forget(message->Header());
    }
    const MMRESULT added = TryQueue();
    return {added, waveInStart(device_)};
  }

  void Forget(WAVEHDR* header) {
    held_.erase(header);
    std::erase(queued_, header);
  }

  // One run of the meter's buffer cycle: take the returned buffer back, which must be the
  // oldest queued, measure it, release it and queue a fresh one. Returns the buffer's peak;
  // `lastStep_` is set to its largest step between frames, counted from the last buffer's end.
  int Cycle() {
    using namespace std::chrono_literals;
    const auto message = window_.NextData(2s);
    if (!message) {
      ADD_FAILURE() << "no buffer came back";
      return -1;
    }
    EXPECT_EQ(message->wParam, reinterpret_cast<WPARAM>(device_));
    WAVEHDR* header = message->Header();
    EXPECT_EQ(held_.count(header), 1u) << "a buffer we did not queue";
    EXPECT_EQ(header, queued_.empty() ? nullptr : queued_.front())
        << "buffers come back in the order they were added";
    EXPECT_EQ(header->dwFlags & (WHDR_DONE | WHDR_INQUEUE), WHDR_DONE);
    EXPECT_EQ(header->dwBytesRecorded, kBufferBytes);
    EXPECT_EQ(waveInUnprepareHeader(device_, header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    const int peak = PeakOf(*header);
    lastStep_ = LargestLeftStep(*header, lastLeft_);
    Forget(header);
    Queue();
    return peak;
  }

  std::unique_ptr<SoundServer> server_;
  DeviceWindow window_;
  std::unique_ptr<DeviceLoop> loop_;
  HWAVEIN device_ = nullptr;
  std::deque<WAVEHDR*> queued_;
  std::map<WAVEHDR*, std::unique_ptr<WaveBuffer>> held_;
  std::int16_t lastLeft_ = 0;
  int lastStep_ = 0;
};

// A backend, with a tone level and a loop where a test takes them.
struct DeviceCase {
  WaveInBackendKind backend;
  DeviceLoopKind loop;
  double gain = 0;
};

inline void PrintTo(const DeviceCase& param, std::ostream* out) {
  *out << param.backend.name << ", " << param.gain << " dBFS, " << param.loop.name;
}

inline std::string LevelName(double gain) {
  return "Minus" + std::to_string(static_cast<int>(-gain)) + "dB";
}

// Every backend at each of its tone levels in each of its loops.
inline std::vector<DeviceCase> ToneCases() {
  std::vector<DeviceCase> cases;
  for (const WaveInBackendKind& backend : WaveInBackendsUnderTest()) {
    for (double gain : backend.tones) {
      for (const DeviceLoopKind& loop : backend.loops) cases.push_back({backend, loop, gain});
    }
  }
  return cases;
}

// Every backend in each of its loops.
inline std::vector<DeviceCase> LoopCases() {
  std::vector<DeviceCase> cases;
  for (const WaveInBackendKind& backend : WaveInBackendsUnderTest()) {
    for (const DeviceLoopKind& loop : backend.loops) cases.push_back({backend, loop});
  }
  return cases;
}
