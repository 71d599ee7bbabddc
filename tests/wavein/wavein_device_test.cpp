// The system's wave-input device against a real sound server, one suite over every backend
// of this system (wavein_backends.h): a private PulseAudio with a null sink whose monitor is
// the default source, playing a tone of known level. Where the test process drives the
// server it also kills, freezes and empties it; where it cannot, those tests are skipped.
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
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "device_test.h"
#include "message_window.h"
#include "platform/wavein/wavein.h"
#include "wave_buffer.h"
#include "wavein_backends.h"

namespace {

using namespace std::chrono_literals;

class ToneLevel : public DeviceTest, public testing::WithParamInterface<DeviceCase> {
 protected:
  void SetUp() override { Begin(GetParam().backend, &GetParam().loop); }
};

INSTANTIATE_TEST_SUITE_P(Backends, ToneLevel, testing::ValuesIn(ToneCases()),
                         [](const testing::TestParamInfo<DeviceCase>& param) {
                           return param.param.backend.name + "_" + LevelName(param.param.gain) +
                                  "_" + param.param.loop.name;
                         });

TEST_P(ToneLevel, RecordsTheToneAtItsLevelInOrderAndResetReturnsEveryBuffer) {
  const double gain = GetParam().gain;
  ASSERT_TRUE(server_->PlayTone(gain));
  Open();
  for (int i = 0; i < 3; ++i) Queue();
  ASSERT_EQ(waveInStart(device_), MMSYSERR_NOERROR);

  // A 1 kHz sine moves by at most 2 pi 1000 / 44100 of its amplitude from one frame to the
  // next: a larger step means audio lost or repeated between the server's fragments or the
  // program's buffers. A loaded machine may starve the tone itself now and then, but not in
  // every buffer.
  const double largestStep =
      2 * std::numbers::pi * 1000 / 44100 * 32768 * std::pow(10, gain / 20) * 1.1 + 4;
  int jumps = 0;
  for (int i = 0; i < kRecordedBuffers; ++i) {
    const int peak = Cycle();
    if (i < kSettlingBuffers) continue;
    EXPECT_NEAR(DecibelsOf(peak), gain, 0.1) << "buffer " << i << ", peak " << peak;
    if (lastStep_ > largestStep) ++jumps;
  }
  EXPECT_LT(jumps, (kRecordedBuffers - kSettlingBuffers) / 4)
      << "buffers whose audio jumps, within or from the one before";

  if (GetParam().backend.refusesCloseWhileQueued) {
    EXPECT_EQ(waveInClose(device_), WAVERR_STILLPLAYING);
  }
  std::set<WAVEHDR*> queued(queued_.begin(), queued_.end());
  ASSERT_EQ(waveInReset(device_), MMSYSERR_NOERROR);
  // Every queued buffer is posted by the time the reset returns (messages of buffers that
  // filled just before it are already waiting too), partly filled and done.
  const auto messages = window_.TakeAll();
  ASSERT_EQ(messages.size(), 3u);
  for (const PostedMessage& message : messages) {
    ASSERT_EQ(message.msg, MM_WIM_DATA);
    EXPECT_EQ(queued.erase(message.Header()), 1u);
    EXPECT_LE(message.Header()->dwBytesRecorded, kBufferBytes);
    EXPECT_EQ(message.Header()->dwFlags & (WHDR_DONE | WHDR_INQUEUE), WHDR_DONE);
    EXPECT_EQ(waveInUnprepareHeader(device_, message.Header(), sizeof(WAVEHDR)), 0u);
    Forget(message.Header());
  }
  EXPECT_EQ(waveInClose(device_), MMSYSERR_NOERROR);
  device_ = nullptr;
  const auto closed = window_.Next(1s);
  ASSERT_TRUE(closed.has_value());
  EXPECT_EQ(closed->msg, MM_WIM_CLOSE);
  EXPECT_FALSE(window_.Next(100ms).has_value()) << "nothing arrives after the close";
}

// The tests that make the server fail, take its source away or read its stream list: only
// where the test process drives the server.
class DrivenServer : public DeviceTest, public testing::WithParamInterface<DeviceCase> {
 protected:
  void SetUp() override {
    Begin(GetParam().backend, &GetParam().loop);
    if (HasFatalFailure()) return;
    control_ = server_->Control();
    if (control_ == nullptr) GTEST_SKIP() << server_->WhyUncontrolled();
  }

  // Opens the device on a tone and runs `cycles` of the meter's buffer cycles.
  void Record(int cycles) {
    ASSERT_TRUE(server_->PlayTone(-6));
    Open();
    for (int i = 0; i < 3; ++i) Queue();
    ASSERT_EQ(waveInStart(device_), MMSYSERR_NOERROR);
    for (int i = 0; i < cycles; ++i) Cycle();
  }

  ServerControl* control_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Backends, DrivenServer, testing::ValuesIn(LoopCases()),
                         [](const testing::TestParamInfo<DeviceCase>& param) {
                           return param.param.backend.name + "_" + param.param.loop.name;
                         });

TEST_P(DrivenServer, TheRecordStreamCarriesTheProgramsName) {
  ASSERT_NO_FATAL_FAILURE(Record(2));
  EXPECT_TRUE(control_->HasRecordStreamOf("Sonabar"));
}

TEST_P(DrivenServer, ServerDyingReturnsTheQueuedBuffersAndRefusesNewOnes) {
  ASSERT_NO_FATAL_FAILURE(Record(5));

  ASSERT_TRUE(control_->Kill());
  // The meter's next step: a fresh buffer is prepared, but the device takes it no more.
  const AfterTheLoss answers = TakeBackEveryBufferAndTryAnother();
  ASSERT_TRUE(queued_.empty());
  EXPECT_NE(answers.add, MMSYSERR_NOERROR);
  EXPECT_NE(answers.start, MMSYSERR_NOERROR);
  EXPECT_EQ(waveInReset(device_), MMSYSERR_NOERROR);
  EXPECT_EQ(waveInClose(device_), MMSYSERR_NOERROR);
  device_ = nullptr;
}

// A hung server answers nothing: reset and close must not wait for it (the meter would
// freeze at its close), and an open gives up after its timeout rather than hanging.
TEST_P(DrivenServer, HungServerNeitherHoldsUpResetAndCloseNorHangsTheOpen) {
  ASSERT_NO_FATAL_FAILURE(Record(3));
  ASSERT_TRUE(control_->Freeze());

  // Not a speed check: a call that waited on the server would take the 5 s timeout.
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(waveInReset(device_), MMSYSERR_NOERROR);
  std::size_t returned = 0;
  while (const auto message = window_.NextData(0ms)) {
    EXPECT_EQ(waveInUnprepareHeader(device_, message->Header(), sizeof(WAVEHDR)), 0u);
    Forget(message->Header());
    ++returned;
  }
  EXPECT_TRUE(queued_.empty()) << returned << " buffers came back";
  EXPECT_EQ(waveInClose(device_), MMSYSERR_NOERROR);
  device_ = nullptr;
  EXPECT_LT(std::chrono::steady_clock::now() - before, 2s);

  const WAVEFORMATEX format = MeterFormat();
  HWAVEIN device = nullptr;
  const MMRESULT open = waveInOpen(&device, 0, &format, window_.Callback(), 0, CALLBACK_WINDOW);
  EXPECT_NE(open, MMSYSERR_NOERROR);
  EXPECT_NE(open, WAVERR_BADFORMAT);
}

TEST_P(DrivenServer, NoServerFailsQueryAndOpenWithoutBlamingTheFormat) {
  ASSERT_TRUE(control_->Kill());
  const WAVEFORMATEX format = MeterFormat();
  const MMRESULT query = waveInOpen(nullptr, 0, &format, 0, 0, WAVE_FORMAT_QUERY);
  EXPECT_NE(query, MMSYSERR_NOERROR);
  EXPECT_NE(query, WAVERR_BADFORMAT) << "the first error box would blame the sound card";
  HWAVEIN device = nullptr;
  EXPECT_NE(waveInOpen(&device, 0, &format, window_.Callback(), 0, CALLBACK_WINDOW),
            MMSYSERR_NOERROR);
  EXPECT_EQ(device, nullptr);
  EXPECT_FALSE(window_.Next(0ms).has_value());
}

// A server with nothing to record from has no device 0.
TEST_P(DrivenServer, NoSourceLeavesNoDeviceZero) {
  ASSERT_TRUE(control_->RemoveSource());
  const WAVEFORMATEX format = MeterFormat();
  EXPECT_EQ(waveInOpen(nullptr, 0, &format, 0, 0, WAVE_FORMAT_QUERY), MMSYSERR_BADDEVICEID);
  HWAVEIN device = nullptr;
  EXPECT_EQ(waveInOpen(&device, 0, &format, window_.Callback(), 0, CALLBACK_WINDOW),
            MMSYSERR_BADDEVICEID);
}

// What the meter could meet on its way to the first buffer, with the system's codes.
class Refusals : public DeviceTest, public testing::WithParamInterface<WaveInBackendKind> {
 protected:
  void SetUp() override { Begin(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(Backends, Refusals, testing::ValuesIn(WaveInBackendsUnderTest()),
                         [](const testing::TestParamInfo<WaveInBackendKind>& param) {
                           return param.param.name;
                         });

TEST_P(Refusals, RefusesUnrecordableFormatsMissingDevicesAndBadArguments) {
  const WaveInBackendKind& backend = GetParam();
  WAVEFORMATEX format = MeterFormat();
  format.wBitsPerSample = 24;
  EXPECT_EQ(waveInOpen(nullptr, 0, &format, 0, 0, WAVE_FORMAT_QUERY), backend.query24Bits);
  format = MeterFormat();
  format.wFormatTag = 3;
  HWAVEIN device = nullptr;
  EXPECT_EQ(waveInOpen(&device, 0, &format, window_.Callback(), 0, CALLBACK_WINDOW),
            WAVERR_BADFORMAT);
  format = MeterFormat();
  EXPECT_EQ(waveInOpen(nullptr, backend.absentDevice, &format, 0, 0, WAVE_FORMAT_QUERY),
            MMSYSERR_BADDEVICEID);
  // Only windows are told of buffers: an event or thread callback is not ours to give.
  device = nullptr;
  EXPECT_EQ(waveInOpen(&device, 0, &format, 0, 0, 0x00050000), MMSYSERR_INVALFLAG);
  EXPECT_EQ(device, nullptr);
  EXPECT_FALSE(window_.Next(0ms).has_value()) << "no device was opened";

  Open();
  WaveBuffer buffer;
  EXPECT_EQ(
      waveInPrepareHeader(reinterpret_cast<HWAVEIN>(&buffer), &buffer.header, sizeof(WAVEHDR)),
      MMSYSERR_INVALHANDLE);
  EXPECT_EQ(waveInPrepareHeader(device_, &buffer.header, 32), MMSYSERR_INVALPARAM);
  EXPECT_EQ(waveInAddBuffer(device_, &buffer.header, sizeof(WAVEHDR)), WAVERR_UNPREPARED)
      << "an unprepared buffer is refused";
  EXPECT_EQ(waveInClose(device_), MMSYSERR_NOERROR);
  EXPECT_EQ(waveInStart(device_), MMSYSERR_INVALHANDLE) << "a closed handle is stale";
  device_ = nullptr;
  const auto closed = window_.Next(1s);
  ASSERT_TRUE(closed.has_value());
  EXPECT_EQ(closed->msg, MM_WIM_CLOSE);
}

}  // namespace
