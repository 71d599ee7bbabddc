/*
 * Drives WaveCapture against a scripted wave-in device and checks the exact device calls it makes,
 * the buffer count, the failure texts and how a chosen input is lost and found again. The device
 * hands a buffer back as a message to the host's window; the tests take it from there and run
 * reclaim, release, requeue and end in that order, as the meter window does. The recording host
 * notes close requests and connection changes, and turns a device failure into an exception. The
 * same capture object serves start, drain and switch, so the number of buffers still queued is
 * what most checks turn on.
 */
#include "capture/wave_capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/wavein/scripted_wavein.h"
#include "wavein/message_window.h"

namespace sonabar {
namespace {

using namespace std::chrono_literals;

// Thrown where the real program would show its error box and end.
struct ProgramEnded {
  // The text passed to DeviceFailed, kept so that ErrorBoxOf can hand it to the check.
  std::string text;
};

// DeviceFailed may not return to the capture code, since it is [[noreturn]]. Throwing keeps that
// promise and still gives control back to the test, with the remaining capture steps skipped.
class RecordingHost final : public CaptureHost {
 public:
  HWND CaptureWindow() override { return window.Handle(); }
  [[noreturn]] void DeviceFailed(const char* text) override { throw ProgramEnded{text}; }
  void RequestClose() override { ++closeRequests; }
  void InputConnectionChanged(bool connected) override { connections.push_back(connected); }

  // Its handle is what the capture opens the device with, so returned buffers are read here with
  // NextData.
  DeviceWindow window;
  int closeRequests = 0;
  std::vector<bool> connections;  // every change told, in order
};

// Takes back whatever the device still holds, as a reset would, so no buffer outlives a test.
void FreeQueuedBuffers(WaveCapture& capture, MessageWindow& window) {
  // A null WaveIn means that no device is open, so there is nothing to reset or close.
  if (capture.WaveIn == nullptr) return;
  // The wave-in functions are called directly and their results ignored, so a failure during
  // clean-up cannot reach DeviceFailed and throw. The reset makes the device hand back its queued
  // buffers as messages.
  waveInReset(capture.WaveIn);
  // The number of buffers left differs from test to test, so the loop ends when 100 ms pass
  // without a message. Each header is unprepared before its memory is released, as the wave API
  // requires.
  while (auto message = window.NextData(100ms)) {
    waveInUnprepareHeader(capture.WaveIn, message->Header(), sizeof(WAVEHDR));
    capture.ReleaseBuffer(message->Header());
  }
  // Comes last because waveInClose refuses to close a device that still has buffers queued.
  waveInClose(capture.WaveIn);
}

class WaveCaptureTest : public ::testing::Test {
 protected:
  // Google Test runs this after a fatal assertion too, while the device, host and capture still
  // exist.
  void TearDown() override { FreeQueuedBuffers(capture, host.window); }

  // The text of the error box that ends the program, or empty when none is shown.
  template <class Step>
  std::string ErrorBoxOf(Step step) {
    try {
      step();
    } catch (const ProgramEnded& ended) {
      return ended.text;
    }
    // An empty result means that the step ran to its end without throwing.
    return {};
  }

  // One run of the buffer steps as the meter window's message handler does them.
  void HandleNextBuffer() {
    auto message = host.window.NextData(2s);
    // A failed ASSERT here leaves this helper only; the calling test goes on with its next line.
    ASSERT_TRUE(message.has_value());
    auto* header = message->Header();
    ASSERT_NE(capture.ReclaimBuffer(header), nullptr);
    capture.ReleaseBuffer(header);
    // Requeues is what separates recording from draining: while recording, the released buffer is
    // replaced and the count stays at 3; during a drain it is not, and the count falls by one.
    if (capture.Requeues()) capture.QueueBuffer(QueuePhase::Running);
    // Called after every buffer, not just the last. While buffers are still queued it must change
    // nothing; once the count has reached 0 in a drain, the device is closed.
    capture.EndCapture();
  }

  ScriptedWaveIn device;
  RecordingHost host;
  // Declared after the host it is built on, so it is destroyed before it; the device, declared
  // first, goes last.
  WaveCapture capture{host};
};

TEST_F(WaveCaptureTest, StartCaptureOpensDeviceZeroAndQueuesThreeBuffers) {
  capture.StartCapture();
  EXPECT_NE(capture.WaveIn, nullptr);
  EXPECT_EQ(capture.BuffersQueued, 3);
  EXPECT_TRUE(device.IsStarted());
  EXPECT_EQ(device.QueuedBuffers(), 3u);

  std::vector<WaveInCall> calls;
  for (const auto& record : device.Calls()) calls.push_back(record.call);
  using enum WaveInCall;
  // Each buffer is prepared and added before the next is prepared, and the device starts only when
  // three are queued.
  EXPECT_EQ(calls, (std::vector<WaveInCall>{Query, Open, PrepareHeader, AddBuffer, PrepareHeader,
                                            AddBuffer, PrepareHeader, AddBuffer, Start}));
  for (const auto& record : device.Calls()) {
    // Calls such as Query, Open and Start concern no buffer, so their records have no header to
    // check.
    if (record.header == nullptr) continue;
    EXPECT_EQ(record.header->dwBufferLength, kBufferBytes);
  }
}

// The format as the device reads it: tag, channels, rate, bytes per second, block, bits, extra.
std::vector<unsigned long> FormatFields(const WAVEFORMATEX& format) {
  return {format.wFormatTag,  format.nChannels,      format.nSamplesPerSec, format.nAvgBytesPerSec,
          format.nBlockAlign, format.wBitsPerSample, format.cbSize};
}

// A device accepts mono or another rate as readily, and the measurement would then read the
// wrong samples as left and right: what the device is asked for is pinned here.
TEST_F(WaveCaptureTest, QueriesThenOpensDeviceZeroForStereo16BitAt44100ToTheWindow) {
  capture.StartCapture();
  const std::vector<WaveInOpenRecord> opens = device.Opens();
  // The query and the real open both count as opens, so the format and device id below are checked
  // for each.
  ASSERT_EQ(opens.size(), 2u);
  for (const WaveInOpenRecord& open : opens) {
    EXPECT_EQ(open.deviceId, 0u) << "the first device, not the mapper";
    ASSERT_TRUE(open.formatGiven);
    // The derived fields must agree with the rest: 2 channels of 16 bits make a block of 4 bytes,
    // and 44100 blocks a second make 176400 bytes.
    EXPECT_EQ(FormatFields(open.format),
              (std::vector<unsigned long>{1, 2, 44100, 176400, 4, 16, 0}));
    EXPECT_EQ(open.instance, 0u);
  }
  EXPECT_EQ(opens[0].flags, 0x0001u) << "the query: WAVE_FORMAT_QUERY and nothing else";
  EXPECT_EQ(opens[0].callback, 0u);
  EXPECT_EQ(opens[1].flags, 0x10000u) << "the open: CALLBACK_WINDOW and nothing else";
  EXPECT_EQ(opens[1].callback, host.window.Callback()) << "buffers go to the meter window";
}

TEST_F(WaveCaptureTest, EveryStartUpFailureShowsItsOwnText) {
  struct Case {
    WaveInCall call;
    // Which call of this kind fails, counted from 1. AddBuffer fails at its third call, when two
    // buffers are already queued and have to be taken back afterwards.
    int nth;
    MMRESULT result;
    std::string text;
  };
  const std::string unsuitable =
      "WaveInOpen Error. Your soundcard may not be suitable for this program or there may be a "
      "hardware problem.";
  const std::string inUse =
      "WaveInOpen Error. Soundcard input channel may be in use by another program.";
  const std::vector<Case> cases = {
      {WaveInCall::Query, 1, WAVERR_BADFORMAT, unsuitable},
      {WaveInCall::Open, 1, MMSYSERR_ALLOCATED, inUse},
      {WaveInCall::PrepareHeader, 1, MMSYSERR_NOMEM, "InPrepare error"},
      {WaveInCall::AddBuffer, 3, MMSYSERR_ERROR, "Add buffer error"},
      {WaveInCall::Start, 1, MMSYSERR_ERROR, "Start error"},
  };
  // Each case gets its own device, host and capture, because a failed start leaves them part way
  // through and the scripted call numbers count from a new device.
  for (const auto& c : cases) {
    ScriptedWaveIn fresh;
    RecordingHost freshHost;
    WaveCapture freshCapture(freshHost);
    fresh.ScriptResult(c.call, c.nth, c.result);
    EXPECT_EQ(ErrorBoxOf([&] { freshCapture.StartCapture(); }), c.text)
        << "failing call " << static_cast<int>(c.call);
    // An unsuitable format has to stop the start at the query, before a device is opened.
    if (c.call == WaveInCall::Query) {
      EXPECT_EQ(fresh.CallCount(WaveInCall::Open), 0u);
    }
    FreeQueuedBuffers(freshCapture, freshHost.window);
  }
}

// Unlike WAVERR_BADFORMAT in the table above, a bad device id from the query is not final: the
// real open decides, and here it succeeds.
TEST_F(WaveCaptureTest, QueryFailingForAnotherReasonStillTriesTheOpen) {
  device.ScriptResult(WaveInCall::Query, 1, MMSYSERR_BADDEVICEID);
  capture.StartCapture();
  EXPECT_EQ(device.CallCount(WaveInCall::Open), 1u);
  EXPECT_TRUE(device.IsStarted());
}

TEST_F(WaveCaptureTest, RunningFailuresShowTheirTexts) {
  struct Case {
    WaveInCall call;
    std::string text;
  };
  const std::vector<Case> cases = {
      {WaveInCall::UnprepareHeader, "In-UnPrepare error"},
      {WaveInCall::PrepareHeader, "In Prepare error 2"},
      {WaveInCall::AddBuffer, "Add buffer error 2"},
  };
  // The failing call is numbered from what start-up has already used. PrepareHeader and AddBuffer
  // were called three times, so their fourth call fails; UnprepareHeader was not called yet, so
  // its first does.
  for (const auto& c : cases) {
    ScriptedWaveIn fresh;
    RecordingHost freshHost;
    WaveCapture freshCapture(freshHost);
    freshCapture.StartCapture();
    // The start-up calls are done; the next call of this kind fails.
    fresh.ScriptResult(c.call, static_cast<int>(fresh.CallCount(c.call)) + 1, MMSYSERR_ERROR);
    // 2200 samples of 16 bits are 4400 bytes, or 1100 stereo frames, about 25 ms at 44100 Hz.
    ASSERT_TRUE(fresh.ReturnNextBuffer(std::vector<std::int16_t>(2200, 100)));
    auto message = freshHost.window.NextData(2s);
    ASSERT_TRUE(message.has_value());
    auto* header = message->Header();
    // Stays false when ReclaimBuffer throws, as the buffer has then not been given back. The check
    // after the steps releases it in that case, so it is neither leaked nor released twice.
    bool released = false;
    EXPECT_EQ(ErrorBoxOf([&] {
                freshCapture.ReclaimBuffer(header);
                freshCapture.ReleaseBuffer(header);
                released = true;
                freshCapture.QueueBuffer(QueuePhase::Running);
              }),
              c.text);
    if (!released) freshCapture.ReleaseBuffer(header);
    FreeQueuedBuffers(freshCapture, freshHost.window);
  }
}

TEST_F(WaveCaptureTest, ReturnedBufferIsReplacedWhileRecording) {
  capture.StartCapture();
  // Five rounds are more than the three buffers queued at the start, so replacements must come
  // back and be replaced in their turn.
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(device.ReturnNextBuffer(std::vector<std::int16_t>(2200, 7)));
    HandleNextBuffer();
    EXPECT_EQ(capture.BuffersQueued, 3);
  }
  EXPECT_EQ(host.closeRequests, 0);
  EXPECT_FALSE(capture.CloseReady);
}

TEST_F(WaveCaptureTest, DrainTakesExactlyThreeBuffersThenClosesDeviceAndWindow) {
  capture.StartCapture();
  capture.BeginDrain();
  EXPECT_TRUE(capture.Closing);

  std::vector<int> queuedAfterEach;
  for (int i = 0; i < 3; ++i) {
    // Checked before each buffer: the window may not be asked to close while the device still
    // holds one.
    EXPECT_EQ(host.closeRequests, 0);
    HandleNextBuffer();
    queuedAfterEach.push_back(capture.BuffersQueued);
  }
  // No buffer is added during the drain, so the count runs from 3 to 2, 1 and 0, and the last one
  // triggers the close.
  EXPECT_EQ(queuedAfterEach, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(host.closeRequests, 1);
  EXPECT_TRUE(capture.CloseReady);
  EXPECT_EQ(capture.WaveIn, nullptr);
  EXPECT_FALSE(device.IsOpen());
  EXPECT_FALSE(host.window.NextData(50ms).has_value()) << "no buffer may be left or added";
}

TEST_F(WaveCaptureTest, SecondCloseRequestDuringDrainChangesNothing) {
  capture.StartCapture();
  capture.BeginDrain();
  HandleNextBuffer();
  capture.BeginDrain();
  HandleNextBuffer();
  HandleNextBuffer();
  // The second BeginDrain does reset the device again, but the count of AddBuffer stays at the
  // three from the start and the window is asked to close once.
  EXPECT_EQ(device.CallCount(WaveInCall::Reset), 2u);
  EXPECT_EQ(device.CallCount(WaveInCall::AddBuffer), 3u);
  EXPECT_EQ(host.closeRequests, 1);
}

TEST_F(WaveCaptureTest, PartlyFilledBufferFromResetIsWholeAndClearedPastItsEnd) {
  capture.StartCapture();
  // The scripted reset returns the first buffer with 4 samples in it, which is 8 bytes recorded.
  device.ScriptReset({{std::vector<std::int16_t>(4, 1000), 8}});
  capture.BeginDrain();
  auto message = host.window.NextData(2s);
  ASSERT_TRUE(message.has_value());
  auto* header = message->Header();
  EXPECT_EQ(header->dwBytesRecorded, 8u);
  const std::uint8_t* pcm = capture.ReclaimBuffer(header);
  // Copied before ReleaseBuffer, because the pointer leads into the buffer that is about to be
  // given back. The whole buffer is read, not just the 8 recorded bytes.
  std::vector<std::uint8_t> bytes(pcm, pcm + kBufferBytes);
  capture.ReleaseBuffer(header);
  // 1000 is 0x03E8, stored low byte first: byte 0 is 0xE8 and byte 7, the high byte of the fourth
  // sample, is 0x03.
  EXPECT_EQ(bytes[0], 1000 & 0xFF);
  EXPECT_EQ(bytes[7], 1000 >> 8);
  for (std::size_t i = 8; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;
}

}  // namespace

namespace {

// The device ids 7 and 9 differ from each other and from the default device 0, so opening the
// wrong one shows in the records.
const WaveInput kMonitor{"sonabar_null.monitor", "Monitor of Null Output", 7, false};
const WaveInput kOther{"sonabar_other.monitor", "Monitor of Other", 9, false};

// Starting at `first` lets a test compare just the calls made after a point it has noted, such as
// a switch.
std::vector<WaveInCall> CallsFrom(const ScriptedWaveIn& device, std::size_t first) {
  std::vector<WaveInCall> calls;
  const auto records = device.Calls();
  for (std::size_t i = first; i < records.size(); ++i) calls.push_back(records[i].call);
  return calls;
}

// `capture` recording kMonitor, chosen by name, from `device`.
void RecordChosenMonitor(ScriptedWaveIn& device, WaveCapture& capture) {
  // The input has to be listed before StartCapture; otherwise the capture treats it as away and
  // opens nothing.
  device.ScriptInputs(std::vector<WaveInput>{kMonitor});
  capture.ChooseInput(kMonitor.name);
  capture.StartCapture();
}

const std::vector<WaveInCall> kStartCalls = {
    WaveInCall::Query,         WaveInCall::Open,          WaveInCall::PrepareHeader,
    WaveInCall::AddBuffer,     WaveInCall::PrepareHeader, WaveInCall::AddBuffer,
    WaveInCall::PrepareHeader, WaveInCall::AddBuffer,     WaveInCall::Start};

}  // namespace

TEST_F(WaveCaptureTest, AChosenInputIsOpenedByItsOwnDevice) {
  device.ScriptInputs(std::vector<WaveInput>{kMonitor, kOther});
  capture.ChooseInput(kOther.name);
  capture.StartCapture();
  for (const WaveInOpenRecord& open : device.Opens()) EXPECT_EQ(open.deviceId, kOther.device);
  EXPECT_EQ(CallsFrom(device, 0), kStartCalls);
  EXPECT_TRUE(capture.InputConnected());
  // The host is told of changes only, so an input that is there from the start is not reported.
  EXPECT_TRUE(host.connections.empty());
}

TEST_F(WaveCaptureTest, AChosenInputThatIsAwayIsWaitedForAndNeverReplacedByAnother) {
  device.ScriptInputs(std::vector<WaveInput>{kMonitor});
  capture.ChooseInput(kOther.name);
  capture.StartCapture();
  EXPECT_EQ(device.CallCount(WaveInCall::Open), 0u) << "nothing else is recorded in its place";
  EXPECT_FALSE(capture.InputConnected());
  EXPECT_EQ(host.connections, std::vector<bool>{false});

  capture.RetryInput();
  EXPECT_EQ(device.CallCount(WaveInCall::Open), 0u);

  device.ScriptInputs(std::vector<WaveInput>{kMonitor, kOther});
  capture.RetryInput();
  // Compared from the very first call: while the input was away, neither the start nor the failed
  // retry reached the device.
  EXPECT_EQ(CallsFrom(device, 0), kStartCalls);
  EXPECT_EQ(device.Opens().back().deviceId, kOther.device);
  // The retry that found nothing adds no second false; the host hears once of the loss and once of
  // the return.
  EXPECT_EQ(host.connections, (std::vector<bool>{false, true}));

  // A close while it was away needs no drain.
  WaveCapture idle(host);
  idle.ChooseInput("gone");
  idle.StartCapture();
  idle.BeginDrain();
  // With no device open there are no buffers to wait for, so the capture is ready to close at
  // once.
  EXPECT_TRUE(idle.CloseReady);
}

TEST_F(WaveCaptureTest, ASwitchDrainsTheDeviceInUseThenOpensTheNewInputAsAtTheStart) {
  device.ScriptInputs(std::vector<WaveInput>{kMonitor, kOther});
  capture.StartCapture();
  const std::size_t before = device.Calls().size();
  capture.SwitchInput(kOther.name);
  EXPECT_EQ(capture.ChosenInput(), kOther.name);
  // The new input cannot be opened until the old device has returned its three buffers; the third
  // one closes it and starts the new one.
  for (int i = 0; i < 3; ++i) HandleNextBuffer();

  std::vector<WaveInCall> expected = {WaveInCall::Reset, WaveInCall::UnprepareHeader,
                                      WaveInCall::UnprepareHeader, WaveInCall::UnprepareHeader,
                                      WaveInCall::Close};
  expected.insert(expected.end(), kStartCalls.begin(), kStartCalls.end());
  EXPECT_EQ(CallsFrom(device, before), expected);
  EXPECT_EQ(device.Opens().back().deviceId, kOther.device);
  EXPECT_EQ(capture.BuffersQueued, 3);
  EXPECT_EQ(host.closeRequests, 0);
  EXPECT_TRUE(host.connections.empty()) << "a switch is no loss of the input";

  // Back to the default input: its device, and the same input again changes nothing.
  capture.SwitchInput("");
  for (int i = 0; i < 3; ++i) HandleNextBuffer();
  EXPECT_EQ(device.Opens().back().deviceId, 0u);
  const std::size_t resets = device.CallCount(WaveInCall::Reset);
  capture.SwitchInput("");
  EXPECT_EQ(device.CallCount(WaveInCall::Reset), resets);
}

TEST_F(WaveCaptureTest, AChosenInputThatGoesAwayIsLetGoWithoutABoxAndTakenBackWhenItReturns) {
  struct Case {
    const char* what;
    WaveInCall failing;
  };
  for (const Case& c : {Case{"its device refuses buffers", WaveInCall::AddBuffer},
                        Case{"its device refuses to prepare", WaveInCall::PrepareHeader},
                        Case{"its buffers come back broken", WaveInCall::UnprepareHeader}}) {
    SCOPED_TRACE(c.what);
    ScriptedWaveIn fresh;
    RecordingHost freshHost;
    WaveCapture freshCapture(freshHost);
    RecordChosenMonitor(fresh, freshCapture);
    // An empty list says that the input is gone, which is different from std::nullopt, where no
    // list can be had.
    fresh.ScriptInputs(std::vector<WaveInput>{});
    fresh.ScriptResult(c.failing, static_cast<int>(fresh.CallCount(c.failing)) + 1,
                       MMSYSERR_NODRIVER);
    ASSERT_TRUE(fresh.ReturnNextBuffer(std::vector<std::int16_t>(2200, 100)));
    // The first buffer meets the failure and the other two come back from the device being let go.
    // None of the three may raise an error box.
    for (int i = 0; i < 3; ++i) {
      auto message = freshHost.window.NextData(2s);
      ASSERT_TRUE(message.has_value());
      EXPECT_EQ(ErrorBoxOf([&] {
                  freshCapture.ReclaimBuffer(message->Header());
                  freshCapture.ReleaseBuffer(message->Header());
                  if (freshCapture.Requeues()) freshCapture.QueueBuffer(QueuePhase::Running);
                  freshCapture.EndCapture();
                }),
                "");
    }
    EXPECT_EQ(freshCapture.WaveIn, nullptr);
    EXPECT_FALSE(fresh.IsOpen());
    EXPECT_EQ(freshHost.closeRequests, 0);
    // One loss is reported once, although three buffers pass through the failing device.
    EXPECT_EQ(freshHost.connections, std::vector<bool>{false});

    freshCapture.RetryInput();
    EXPECT_FALSE(fresh.IsOpen());
    fresh.ScriptInputs(std::vector<WaveInput>{kMonitor});
    freshCapture.RetryInput();
    EXPECT_TRUE(fresh.IsStarted());
    EXPECT_EQ(freshHost.connections, (std::vector<bool>{false, true}));
    FreeQueuedBuffers(freshCapture, freshHost.window);
  }
}

TEST_F(WaveCaptureTest, FailuresWhileTheChosenInputIsStillThereOrNoOneCanBeAskedKeepTheirBoxes) {
  // The driver error is the same as in the test before. What differs is the list: the input is
  // still in it, or there is no list at all, and in both cases the error counts as a real failure.
  for (const auto& inputs : {std::optional<std::vector<WaveInput>>{{kMonitor}},
                             std::optional<std::vector<WaveInput>>{}}) {
    ScriptedWaveIn fresh;
    RecordingHost freshHost;
    WaveCapture freshCapture(freshHost);
    RecordChosenMonitor(fresh, freshCapture);
    fresh.ScriptInputs(inputs);
    // Start-up uses three AddBuffer calls, so the fourth is the first one made while recording.
    fresh.ScriptResult(WaveInCall::AddBuffer, 4, MMSYSERR_NODRIVER);
    ASSERT_TRUE(fresh.ReturnNextBuffer(std::vector<std::int16_t>(2200, 100)));
    auto message = freshHost.window.NextData(2s);
    ASSERT_TRUE(message.has_value());
    freshCapture.ReclaimBuffer(message->Header());
    freshCapture.ReleaseBuffer(message->Header());
    EXPECT_EQ(ErrorBoxOf([&] { freshCapture.QueueBuffer(QueuePhase::Running); }),
              "Add buffer error 2");
    FreeQueuedBuffers(freshCapture, freshHost.window);
  }
  // With no sound system to ask, a chosen input cannot be found: the open's box.
  device.ScriptInputs(std::nullopt);
  capture.ChooseInput(kMonitor.name);
  EXPECT_EQ(ErrorBoxOf([&] { capture.StartCapture(); }),
            "WaveInOpen Error. Soundcard input channel may be in use by another program.");
}

TEST_F(WaveCaptureTest, SilenceFromAChosenInputThatHasGoneLetsTheDeviceGo) {
  RecordChosenMonitor(device, capture);
  // Called twice to show that the list decides: with the input present the device is not reset,
  // with it gone the usual drain of three buffers follows.
  capture.CheckInputPresent();
  EXPECT_EQ(device.CallCount(WaveInCall::Reset), 0u) << "still there: nothing happens";
  device.ScriptInputs(std::vector<WaveInput>{});
  capture.CheckInputPresent();
  for (int i = 0; i < 3; ++i) HandleNextBuffer();
  EXPECT_EQ(capture.WaveIn, nullptr);
  EXPECT_EQ(host.connections, std::vector<bool>{false});
}

}  // namespace sonabar
