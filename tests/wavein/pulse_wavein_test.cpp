// The device against a real sound server: a private PulseAudio with a null sink whose
// monitor is the default source, playing a tone of known level.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "message_window.h"
#include "open_device.h"
#include "platform/wavein/wavein.h"
#include "support/pulse/private_pulse.h"
#include "wave_buffer.h"

namespace {

using namespace std::chrono_literals;

double DecibelsOf(int peak) { return 20.0 * std::log10(peak / 32768.0); }

// The left channel's largest step from one frame to the next, the first frame's taken from
// `previous` (the last frame of the buffer before), which is then set to this buffer's last.
int LargestLeftStep(const WAVEHDR& header, std::int16_t& previous) {
  int largest = 0;
  for (int frame = 0; frame < kBufferFrames; ++frame) {
    std::int16_t sample;
    std::memcpy(&sample, header.lpData + 4 * frame, sizeof sample);
    largest = std::max(largest, std::abs(sample - previous));
    previous = sample;
  }
  return largest;
}

// Runs a client tool against the private server (the environment points at it).
bool Client(const std::string& command) { return std::system(command.c_str()) == 0; }

class PulseWaveInTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.Running()) << "the private server did not start"; }

  void TearDown() override {
    if (device_ != nullptr) {
      waveInReset(device_);
      for (auto& [header, buffer] : held_) waveInUnprepareHeader(device_, header, sizeof(WAVEHDR));
      waveInClose(device_);
    }
  }

  void Open() { OpenAsTheMeterDoes(device_, window_); }

  void Queue() {
    auto buffer = QueueBuffer(device_);
    ASSERT_NE(buffer, nullptr);
    held_.emplace(&buffer->header, std::move(buffer));
  }

  // One run of the meter's buffer cycle: take the returned buffer back, measure it, release
  // it and queue a fresh one. Returns the buffer's peak; `lastStep_` is set to its largest
  // step between frames, counted from the last buffer's end.
  int Cycle() {
    const auto message = window_.NextData(2s);
    if (!message) {
      ADD_FAILURE() << "no buffer came back";
      return -1;
    }
    EXPECT_EQ(message->wParam, reinterpret_cast<WPARAM>(device_));
    WAVEHDR* header = message->Header();
    EXPECT_EQ(held_.count(header), 1u) << "a buffer we did not queue";
    EXPECT_EQ(header->dwFlags & (WHDR_DONE | WHDR_INQUEUE), WHDR_DONE);
    EXPECT_EQ(header->dwBytesRecorded, kBufferBytes);
    EXPECT_EQ(waveInUnprepareHeader(device_, header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    const int peak = PeakOf(*header);
    lastStep_ = LargestLeftStep(*header, lastLeft_);
    held_.erase(header);
    Queue();
    return peak;
  }

  PrivatePulse server_;
  DeviceWindow window_;
  HWAVEIN device_ = nullptr;
  std::map<WAVEHDR*, std::unique_ptr<WaveBuffer>> held_;
  std::int16_t lastLeft_ = 0;
  int lastStep_ = 0;
};

// Where the device runs its connection: on a thread of its own (a program without windows),
// or in the event loop of the thread that opens it, as the meter's window thread does.
enum class Loop { OwnThread, WindowsEventLoop };

// The tests that run either way start the event loop themselves when asked.
class PulseWaveInLoopTest : public PulseWaveInTest {
 protected:
  void StartLoop(Loop loop) {
    if (loop == Loop::OwnThread) return;
    static int argc = 1;
    static char name[] = "pulse_wavein_test";
    static char* argv[] = {name, nullptr};
    application_ = std::make_unique<QCoreApplication>(argc, argv);
    window_.SetPump([](std::chrono::milliseconds most) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents,
                                      static_cast<int>(most.count()));
    });
  }

  void TearDown() override {
    PulseWaveInTest::TearDown();
    application_.reset();
  }

  std::unique_ptr<QCoreApplication> application_;
};

std::string LoopName(Loop loop) {
  return loop == Loop::OwnThread ? "OwnThread" : "WindowsEventLoop";
}

class ToneLevel : public PulseWaveInLoopTest,
                  public testing::WithParamInterface<std::tuple<double, Loop>> {};

class ServerFault : public PulseWaveInLoopTest, public testing::WithParamInterface<Loop> {};

std::string ToneLevelName(const testing::TestParamInfo<ToneLevel::ParamType>& param) {
  const auto [gain, loop] = param.param;
  return "Minus" + std::to_string(static_cast<int>(-gain)) + "dB" + LoopName(loop);
}

TEST_P(ToneLevel, RecordsTheToneAtItsLevelAndResetReturnsEveryBuffer) {
  const auto [gain, loop] = GetParam();
  StartLoop(loop);
  ASSERT_TRUE(server_.PlayTone(gain));
  Open();
  EXPECT_TRUE(Client("pactl list source-outputs | grep -q 'application.name = \"Sonabar\"'"))
      << "the record stream carries the program's name";
  for (int i = 0; i < 3; ++i) Queue();
  ASSERT_EQ(waveInStart(device_), MMSYSERR_NOERROR);

  // About a second of buffers; the first two may straddle the start. A 1 kHz sine moves by
  // at most 2 pi 1000 / 44100 of its amplitude from one frame to the next: a larger step
  // means audio lost or repeated between the server's fragments or the program's buffers.
  // A loaded machine may starve the tone itself now and then, but not in every buffer.
  const double largestStep = 2 * M_PI * 1000 / 44100 * 32768 * std::pow(10, gain / 20) * 1.1 + 4;
  int jumps = 0;
  for (int i = 0; i < 42; ++i) {
    const int peak = Cycle();
    if (i < 2) continue;
    EXPECT_NEAR(DecibelsOf(peak), gain, 0.1) << "buffer " << i << ", peak " << peak;
    if (lastStep_ > largestStep) ++jumps;
  }
  EXPECT_LT(jumps, 10) << "buffers whose audio jumps, within or from the one before";

  EXPECT_EQ(waveInClose(device_), WAVERR_STILLPLAYING);
  std::set<WAVEHDR*> queued;
  for (auto& [header, buffer] : held_) queued.insert(header);
  ASSERT_EQ(waveInReset(device_), MMSYSERR_NOERROR);
  // Every queued buffer is posted by the time the reset returns (messages of buffers that
  // filled just before it are already waiting too).
  const auto messages = window_.TakeAll();
  ASSERT_EQ(messages.size(), 3u);
  for (const PostedMessage& message : messages) {
    ASSERT_EQ(message.msg, MM_WIM_DATA);
    EXPECT_EQ(queued.erase(message.Header()), 1u);
    EXPECT_LE(message.Header()->dwBytesRecorded, kBufferBytes);
    EXPECT_EQ(message.Header()->dwFlags & (WHDR_DONE | WHDR_INQUEUE), WHDR_DONE);
    EXPECT_EQ(waveInUnprepareHeader(device_, message.Header(), sizeof(WAVEHDR)), 0u);
  }
  held_.clear();
  EXPECT_EQ(waveInClose(device_), MMSYSERR_NOERROR);
  device_ = nullptr;
  const auto closed = window_.Next(1s);
  ASSERT_TRUE(closed.has_value());
  EXPECT_EQ(closed->msg, MM_WIM_CLOSE);
  EXPECT_FALSE(window_.Next(100ms).has_value()) << "nothing arrives after the close";
}

INSTANTIATE_TEST_SUITE_P(GainsAndLoops, ToneLevel,
                         testing::Combine(testing::Values(-6.0, -20.0),
                                          testing::Values(Loop::OwnThread, Loop::WindowsEventLoop)),
                         ToneLevelName);

TEST_P(ServerFault, ServerDyingReturnsTheQueuedBuffersAndRefusesNewOnes) {
  StartLoop(GetParam());
  ASSERT_TRUE(server_.PlayTone(-6));
  Open();
  for (int i = 0; i < 3; ++i) Queue();
  ASSERT_EQ(waveInStart(device_), MMSYSERR_NOERROR);
  for (int i = 0; i < 5; ++i) Cycle();

  ASSERT_TRUE(server_.Kill());
  while (!held_.empty()) {
    const auto message = window_.NextData(5s);
    ASSERT_TRUE(message.has_value()) << held_.size() << " buffers never came back";
    EXPECT_EQ(waveInUnprepareHeader(device_, message->Header(), sizeof(WAVEHDR)), 0u);
    held_.erase(message->Header());
  }
  // The meter's next step: a fresh buffer is prepared, but the device takes it no more.
  WaveBuffer fresh;
  EXPECT_EQ(waveInPrepareHeader(device_, &fresh.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  EXPECT_NE(waveInAddBuffer(device_, &fresh.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  EXPECT_NE(waveInStart(device_), MMSYSERR_NOERROR);
  EXPECT_EQ(waveInUnprepareHeader(device_, &fresh.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  EXPECT_EQ(waveInReset(device_), MMSYSERR_NOERROR);
  EXPECT_EQ(waveInClose(device_), MMSYSERR_NOERROR);
  device_ = nullptr;
}

// A hung server answers nothing: reset and close must not wait for it (the meter would
// freeze at its close), and an open gives up after its timeout rather than hanging.
TEST_P(ServerFault, HungServerNeitherHoldsUpResetAndCloseNorHangsTheOpen) {
  StartLoop(GetParam());
  ASSERT_TRUE(server_.PlayTone(-6));
  Open();
  for (int i = 0; i < 3; ++i) Queue();
  ASSERT_EQ(waveInStart(device_), MMSYSERR_NOERROR);
  for (int i = 0; i < 3; ++i) Cycle();
  ASSERT_TRUE(server_.Freeze());

  // Not a speed check: a call that waited on the server would take the 5 s timeout.
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(waveInReset(device_), MMSYSERR_NOERROR);
  std::size_t returned = 0;
  while (const auto message = window_.NextData(0ms)) {
    EXPECT_EQ(waveInUnprepareHeader(device_, message->Header(), sizeof(WAVEHDR)), 0u);
    held_.erase(message->Header());
    ++returned;
  }
  EXPECT_TRUE(held_.empty()) << returned << " buffers came back";
  EXPECT_EQ(waveInClose(device_), MMSYSERR_NOERROR);
  device_ = nullptr;
  EXPECT_LT(std::chrono::steady_clock::now() - before, 2s);

  const WAVEFORMATEX format = MeterFormat();
  HWAVEIN device = nullptr;
  const MMRESULT open = waveInOpen(&device, 0, &format, window_.Callback(), 0, CALLBACK_WINDOW);
  EXPECT_NE(open, MMSYSERR_NOERROR);
  EXPECT_NE(open, WAVERR_BADFORMAT);
}

INSTANTIATE_TEST_SUITE_P(Loops, ServerFault,
                         testing::Values(Loop::OwnThread, Loop::WindowsEventLoop),
                         [](const testing::TestParamInfo<Loop>& param) {
                           return LoopName(param.param);
                         });

TEST_F(PulseWaveInTest, NoServerFailsQueryAndOpenWithoutBlamingTheFormat) {
  ASSERT_TRUE(server_.Kill());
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

TEST_F(PulseWaveInTest, RefusesUnrecordableFormatsMissingDevicesAndBadArguments) {
  WAVEFORMATEX format = MeterFormat();
  format.wBitsPerSample = 24;
  EXPECT_EQ(waveInOpen(nullptr, 0, &format, 0, 0, WAVE_FORMAT_QUERY), WAVERR_BADFORMAT);
  format = MeterFormat();
  format.wFormatTag = 3;
  HWAVEIN device = nullptr;
  EXPECT_EQ(waveInOpen(&device, 0, &format, window_.Callback(), 0, CALLBACK_WINDOW),
            WAVERR_BADFORMAT);
  format = MeterFormat();
  EXPECT_EQ(waveInOpen(nullptr, 1, &format, 0, 0, WAVE_FORMAT_QUERY), MMSYSERR_BADDEVICEID);

  Open();
  WaveBuffer buffer;
  EXPECT_EQ(
      waveInPrepareHeader(reinterpret_cast<HWAVEIN>(&buffer), &buffer.header, sizeof(WAVEHDR)),
      MMSYSERR_INVALHANDLE);
  EXPECT_EQ(waveInPrepareHeader(device_, &buffer.header, 32), MMSYSERR_INVALPARAM);
  EXPECT_EQ(waveInAddBuffer(device_, &buffer.header, sizeof(WAVEHDR)), WAVERR_UNPREPARED);
  EXPECT_EQ(waveInClose(device_), MMSYSERR_NOERROR);
  EXPECT_EQ(waveInStart(device_), MMSYSERR_INVALHANDLE) << "a closed handle is stale";
  device_ = nullptr;

  // A server with nothing to record from has no device 0.
  ASSERT_TRUE(Client("pactl unload-module module-null-sink"));
  EXPECT_EQ(waveInOpen(nullptr, 0, &format, 0, 0, WAVE_FORMAT_QUERY), MMSYSERR_BADDEVICEID);
  EXPECT_EQ(waveInOpen(&device, 0, &format, window_.Callback(), 0, CALLBACK_WINDOW),
            MMSYSERR_BADDEVICEID);
}

}  // namespace
