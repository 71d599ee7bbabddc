/*
 * Checks a sound device that is driven by a test script instead of a server. While a
 * ScriptedWaveIn exists, the plain waveIn calls are answered by it: tests queue buffers through
 * the ordinary API, then tell the script which samples, byte counts or error codes to give back.
 * Filled buffers return as messages to a DeviceWindow, which the tests read to check order, flags
 * and contents. The lifecycle under test is open, prepare, add, start, reset, unprepare, close,
 * and several tests leave that order on purpose to pin the refusals.
 */
#include "support/wavein/scripted_wavein.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "message_window.h"
#include "open_device.h"
#include "wave_buffer.h"

namespace {

using namespace std::chrono_literals;

// Neighbouring samples differ by one, so a copy that is shifted or cut short shows up in a memcmp.
// Ramp(2200, -1000), for example, runs from -1000 to 1199. The largest ramp used here ends at
// 4999, well inside 16 bits.
std::vector<std::int16_t> Ramp(std::size_t count, std::int16_t start) {
  std::vector<std::int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i)
    samples[i] = static_cast<std::int16_t>(start + static_cast<int>(i));
  return samples;
}

// Members are destroyed in reverse order, so buffers_ goes before the window and the script. A
// test with buffers of its own on the stack has them die earlier still, which is why such tests
// reset the device before they end.
class ScriptedWaveInTest : public testing::Test {
 protected:
  // Opens device 0 as the meter does: the format query, then the open to our window.
  void OpenDevice() { OpenAsTheMeterDoes(device_, window_); }

  // An ASSERT in a helper leaves only the helper, so the test itself would run on after a failure
  // here.
  void QueueThree() {
    for (int i = 0; i < 3; ++i) {
      buffers_.push_back(QueueBuffer(device_));
      ASSERT_NE(buffers_.back(), nullptr);
    }
  }

  // Declared first so that the script is already in place when a test opens the device, and is
  // still there when the window goes.
  ScriptedWaveIn script_;
  DeviceWindow window_;
  HWAVEIN device_ = nullptr;
  // Kept in the order of queueing, so buffers_[i] is the buffer expected back as number i.
  std::vector<std::unique_ptr<WaveBuffer>> buffers_;
};

TEST_F(ScriptedWaveInTest, ReturnsBuffersInOrderWithTheChosenSamples) {
  OpenDevice();
  QueueThree();
  ASSERT_EQ(waveInStart(device_), MMSYSERR_NOERROR);

  // 2200 samples of two bytes fill the 4400 bytes exactly. The second ramp is 20 bytes of data
  // returned with a told count of 0, which shows that the reported length is independent of what
  // is written.
  const auto first = Ramp(2200, -1000);
  const auto second = Ramp(10, 7);
  ASSERT_TRUE(script_.ReturnNextBuffer(first, 4400));
  ASSERT_TRUE(script_.ReturnNextBuffer(second, 0));

  // A zero wait suffices because the message must be posted by the time ReturnNextBuffer returns.
  const auto a = window_.Next(0ms);
  const auto b = window_.Next(0ms);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->msg, MM_WIM_DATA);
  EXPECT_EQ(a->wParam, reinterpret_cast<WPARAM>(device_));
  EXPECT_EQ(a->Header(), &buffers_[0]->header);
  EXPECT_EQ(b->Header(), &buffers_[1]->header);
  EXPECT_EQ(a->Header()->dwBytesRecorded, 4400u);
  EXPECT_EQ(b->Header()->dwBytesRecorded, 0u);
  // Compared whole, not masked: WHDR_INQUEUE must be gone while WHDR_PREPARED stays until the
  // program unprepares the header.
  EXPECT_EQ(a->Header()->dwFlags, WHDR_DONE | WHDR_PREPARED);
  EXPECT_EQ(std::memcmp(a->Header()->lpData, first.data(), 4400), 0);
  EXPECT_EQ(std::memcmp(b->Header()->lpData, second.data(), 20), 0);
  // Only the samples given are written; the rest of the block stays as the program left it.
  EXPECT_EQ(b->Header()->lpData[20], 0);
  EXPECT_EQ(script_.QueuedBuffers(), 1u);

  // More samples than the buffer holds are cut at its length.
  EXPECT_TRUE(script_.ReturnNextBuffer(Ramp(5000, 0)));
  // 5000 samples would be 10000 bytes. With no byte count given, the header reports what was
  // written after the cut.
  EXPECT_EQ(window_.Next(0ms)->Header()->dwBytesRecorded, 4400u);
  // Reading this index needs a WaveBuffer to own more memory than the length it tells the device.
  EXPECT_EQ(buffers_[2]->data[4400], 0) << "the byte past the told length is never written";
  EXPECT_FALSE(script_.ReturnNextBuffer(first)) << "no buffer is queued";
}

// Runs the same full sequence once per case and collects the results by call. Then each result is
// compared with what the one scripted failure, and its knock-on effects, should give.
TEST_F(ScriptedWaveInTest, ScriptedResultsFailTheChosenCallsOnly) {
  struct Case {
    WaveInCall call;
    // Counted from 1, separately for each kind of call.
    int nth;
    MMRESULT result;
  };
  const Case cases[] = {
      {WaveInCall::Query, 1, WAVERR_BADFORMAT}, {WaveInCall::Open, 1, MMSYSERR_ALLOCATED},
      {WaveInCall::PrepareHeader, 3, 7},        {WaveInCall::AddBuffer, 2, 5},
      {WaveInCall::Start, 1, MMSYSERR_ERROR},   {WaveInCall::Reset, 1, MMSYSERR_NODRIVER},
      {WaveInCall::UnprepareHeader, 1, 11},     {WaveInCall::Close, 1, WAVERR_STILLPLAYING},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.call));
    ScriptedWaveIn script;  // replaces the fixture's for this case
    script.ScriptResult(c.call, c.nth, c.result);
    DeviceWindow window;
    const WAVEFORMATEX format = MeterFormat();
    std::map<WaveInCall, std::vector<MMRESULT>> results;
    HWAVEIN device = nullptr;
    results[WaveInCall::Query].push_back(waveInOpen(nullptr, 0, &format, 0, 0, WAVE_FORMAT_QUERY));
    results[WaveInCall::Open].push_back(
        waveInOpen(&device, 0, &format, window.Callback(), 0, CALLBACK_WINDOW));
    // Only the case that scripts the first open gets here. The second open succeeds, so the
    // remaining steps have a device, and Open then has two results to check instead of one.
    if (device == nullptr) {
      results[WaveInCall::Open].push_back(
          waveInOpen(&device, 0, &format, window.Callback(), 0, CALLBACK_WINDOW));
    }
    WaveBuffer buffers[4];
    // Prepare and add alternate, so the nth call of either kind belongs to the nth buffer. That is
    // what lets a failed third prepare predict a refused third add.
    for (WaveBuffer& buffer : buffers) {
      results[WaveInCall::PrepareHeader].push_back(
          waveInPrepareHeader(device, &buffer.header, sizeof(WAVEHDR)));
      results[WaveInCall::AddBuffer].push_back(
          waveInAddBuffer(device, &buffer.header, sizeof(WAVEHDR)));
    }
    results[WaveInCall::Start].push_back(waveInStart(device));
    // Reset twice, so that when the first is scripted to fail the second still brings the buffers
    // back. Otherwise the second finds an empty queue and succeeds.
    results[WaveInCall::Reset].push_back(waveInReset(device));
    results[WaveInCall::Reset].push_back(waveInReset(device));
    for (WaveBuffer& buffer : buffers) {
      results[WaveInCall::UnprepareHeader].push_back(
          waveInUnprepareHeader(device, &buffer.header, sizeof(WAVEHDR)));
    }
    // Closed twice for the same reason: a scripted failure of the first leaves the device open for
    // the second. In the other cases the first close succeeds and the second meets a stale handle.
    results[WaveInCall::Close].push_back(waveInClose(device));
    results[WaveInCall::Close].push_back(waveInClose(device));

    for (const auto& [call, got] : results) {
      for (std::size_t i = 0; i < got.size(); ++i) {
        // i counts from 0 and nth from 1: the second add, nth 2, is got[1].
        const bool scripted = call == c.call && i + 1 == static_cast<std::size_t>(c.nth);
        // The first reset only fails when scripted; a close after a close is refused.
        const bool secondClose = call == WaveInCall::Close && i == 1 && c.call != WaveInCall::Close;
        // A buffer whose prepare failed is refused by the add that follows.
        const bool unprepared = c.call == WaveInCall::PrepareHeader &&
                                call == WaveInCall::AddBuffer &&
                                i + 1 == static_cast<std::size_t>(c.nth);
        // The scripted result is looked at first, since it overrides whatever the device would
        // have answered.
        MMRESULT expected = MMSYSERR_NOERROR;
        if (scripted) {
          expected = c.result;
        } else if (unprepared) {
          expected = WAVERR_UNPREPARED;
        } else if (secondClose) {
          expected = MMSYSERR_INVALHANDLE;
        }
        EXPECT_EQ(got[i], expected) << "call " << static_cast<int>(call) << " #" << i + 1;
      }
    }
    // A failed add keeps nothing; so the buffers returned by the resets are all that was added.
    const std::size_t added =
        c.call == WaveInCall::AddBuffer || c.call == WaveInCall::PrepareHeader ? 3 : 4;
    // The comparison adds 1 for a data message and 0 for the close message, which arrives in the
    // same queue.
    std::size_t returned = 0;
    while (const auto message = window.Next(0ms)) returned += message->msg == MM_WIM_DATA;
    EXPECT_EQ(returned, added);
  }
}

TEST_F(ScriptedWaveInTest, ScriptedResultCanLastForSeveralOrAllLaterCalls) {
  // The second add and those after it fail; on the next line the last argument limits the failure
  // to two prepares, the first and second.
  script_.ScriptResult(WaveInCall::AddBuffer, 2, MMSYSERR_NODRIVER, ScriptedWaveIn::kEveryCallOn);
  script_.ScriptResult(WaveInCall::PrepareHeader, 1, MMSYSERR_NOMEM, 2);
  OpenDevice();
  WaveBuffer buffers[5];
  std::vector<MMRESULT> prepares;
  std::vector<MMRESULT> adds;
  for (WaveBuffer& buffer : buffers) {
    prepares.push_back(waveInPrepareHeader(device_, &buffer.header, sizeof(WAVEHDR)));
    // Without the flag the first two adds would be refused as unprepared, and the result would say
    // nothing about the add script.
    buffer.header.dwFlags |= WHDR_PREPARED;  // so the adds reach their own script
    adds.push_back(waveInAddBuffer(device_, &buffer.header, sizeof(WAVEHDR)));
  }
  // 7 is MMSYSERR_NOMEM and 6 MMSYSERR_NODRIVER, as scripted above. Only the first add got
  // through, hence the single queued buffer.
  EXPECT_EQ(prepares, (std::vector<MMRESULT>{7, 7, 0, 0, 0}));
  EXPECT_EQ(adds, (std::vector<MMRESULT>{0, 6, 6, 6, 6}));
  EXPECT_EQ(script_.QueuedBuffers(), 1u);
  // Failed calls count as well: five adds were made although one succeeded.
  EXPECT_EQ(script_.CallCount(WaveInCall::AddBuffer), 5u);
  // Takes the queued header back before the local buffers go out of scope.
  waveInReset(device_);
}

// Covers the end of a recording: the reset must hand back the whole queue in order, with whatever
// part was filled, and only then may the device be closed.
TEST_F(ScriptedWaveInTest, ResetReturnsEveryQueuedBufferAtOncePartlyFilledAsScripted) {
  OpenDevice();
  QueueThree();
  ASSERT_EQ(waveInStart(device_), MMSYSERR_NOERROR);
  // 300 samples make the 600 bytes told for the first fill.
  const auto partial = Ramp(300, 1);
  // The second fill leaves dwBytesRecorded to the samples written; the third buffer has none.
  script_.ScriptReset({{partial, 600}, {Ramp(100, 5)}});
  EXPECT_EQ(waveInClose(device_), WAVERR_STILLPLAYING) << "buffers are still queued";

  ASSERT_EQ(waveInReset(device_), MMSYSERR_NOERROR);
  EXPECT_FALSE(script_.IsStarted());
  EXPECT_EQ(script_.QueuedBuffers(), 0u);
  const auto messages = window_.TakeAll();
  ASSERT_EQ(messages.size(), 3u) << "all three are posted before the reset returns";
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(messages[i].msg, MM_WIM_DATA);
    EXPECT_EQ(messages[i].Header(), &buffers_[i]->header);
    EXPECT_EQ(messages[i].Header()->dwFlags & (WHDR_DONE | WHDR_INQUEUE), WHDR_DONE);
  }
  EXPECT_EQ(buffers_[0]->header.dwBytesRecorded, 600u);
  EXPECT_EQ(std::memcmp(buffers_[0]->data.get(), partial.data(), 600), 0);
  // 100 samples of two bytes, since the second fill gives no count of its own.
  EXPECT_EQ(buffers_[1]->header.dwBytesRecorded, 200u);
  EXPECT_EQ(buffers_[2]->header.dwBytesRecorded, 0u);

  for (auto& buffer : buffers_) {
    EXPECT_EQ(waveInUnprepareHeader(device_, &buffer->header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  }
  EXPECT_EQ(waveInReset(device_), MMSYSERR_NOERROR) << "a second reset has nothing to return";
  EXPECT_EQ(waveInClose(device_), MMSYSERR_NOERROR);
  // The close message comes next, which also proves that the second reset posted nothing.
  const auto closed = window_.Next(0ms);
  ASSERT_TRUE(closed.has_value());
  EXPECT_EQ(closed->msg, MM_WIM_CLOSE);
  EXPECT_FALSE(window_.Next(0ms).has_value());
  EXPECT_FALSE(script_.IsOpen());
}

TEST_F(ScriptedWaveInTest, LogsEveryCallInOrderWithItsResultAndHeader) {
  // One failing add is included to show that a refused call is logged too, with its error and its
  // header.
  script_.ScriptResult(WaveInCall::AddBuffer, 2, 5);
  OpenDevice();
  WaveBuffer a;
  WaveBuffer b;
  waveInPrepareHeader(device_, &a.header, sizeof(WAVEHDR));
  waveInAddBuffer(device_, &a.header, sizeof(WAVEHDR));
  waveInPrepareHeader(device_, &b.header, sizeof(WAVEHDR));
  waveInAddBuffer(device_, &b.header, sizeof(WAVEHDR));
  waveInStart(device_);
  // Only a is returned here, because the add of b failed.
  waveInReset(device_);
  waveInUnprepareHeader(device_, &a.header, sizeof(WAVEHDR));
  waveInUnprepareHeader(device_, &b.header, sizeof(WAVEHDR));
  waveInClose(device_);

  // The query and the open come from OpenDevice, which makes both. Calls that take no header are
  // logged with a null one.
  const std::vector<WaveInCallRecord> expected = {
      {WaveInCall::Query, 0, nullptr},
      {WaveInCall::Open, 0, nullptr},
      {WaveInCall::PrepareHeader, 0, &a.header},
      {WaveInCall::AddBuffer, 0, &a.header},
      {WaveInCall::PrepareHeader, 0, &b.header},
      {WaveInCall::AddBuffer, 5, &b.header},
      {WaveInCall::Start, 0, nullptr},
      {WaveInCall::Reset, 0, nullptr},
      {WaveInCall::UnprepareHeader, 0, &a.header},
      {WaveInCall::UnprepareHeader, 0, &b.header},
      {WaveInCall::Close, 0, nullptr},
  };
  const auto calls = script_.Calls();
  // Fatal on a mismatch, because the loop below indexes both lists by the same i.
  ASSERT_EQ(calls.size(), expected.size());
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].call, expected[i].call) << "call " << i;
    EXPECT_EQ(calls[i].result, expected[i].result) << "call " << i;
    EXPECT_EQ(calls[i].header, expected[i].header) << "call " << i;
  }

  // Switching the log off also empties what Calls returns, which held 11 records. The counters go
  // on: the start below is the second, and counts even though its handle is already closed.
  script_.KeepCallLog(false);
  waveInStart(device_);
  EXPECT_TRUE(script_.Calls().empty());
  EXPECT_EQ(script_.CallCount(WaveInCall::Start), 2u);
}

// The steps build on each other: the header goes from unprepared to prepared to queued, and each
// state is tested for the calls it must refuse.
TEST_F(ScriptedWaveInTest, RefusesBadArgumentsAsASoundDeviceDoes) {
  OpenDevice();
  WaveBuffer buffer;
  WAVEHDR* const header = &buffer.header;
  // The refusal of size 32 below relies on a build where WAVEHDR is larger than that, as it is
  // with 64-bit pointers.
  constexpr UINT kSize = sizeof(WAVEHDR);
  const auto stranger = reinterpret_cast<HWAVEIN>(0x1234);

  EXPECT_EQ(waveInPrepareHeader(stranger, header, kSize), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(waveInStart(nullptr), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(waveInPrepareHeader(device_, nullptr, kSize), MMSYSERR_INVALPARAM);
  EXPECT_EQ(waveInPrepareHeader(device_, header, 32), MMSYSERR_INVALPARAM) << "Win32's size";
  EXPECT_EQ(waveInAddBuffer(device_, header, kSize), WAVERR_UNPREPARED);
  ASSERT_EQ(waveInPrepareHeader(device_, header, kSize), MMSYSERR_NOERROR);
  ASSERT_EQ(waveInAddBuffer(device_, header, kSize), MMSYSERR_NOERROR);
  // The refused second add must leave the queue alone, so the count below stays at 1 and not 2.
  EXPECT_EQ(waveInAddBuffer(device_, header, kSize), WAVERR_STILLPLAYING) << "already queued";
  EXPECT_EQ(waveInUnprepareHeader(device_, header, kSize), WAVERR_STILLPLAYING);
  EXPECT_EQ(script_.QueuedBuffers(), 1u);

  WaveBuffer empty;
  empty.header.lpData = nullptr;
  EXPECT_EQ(waveInPrepareHeader(device_, &empty.header, kSize), MMSYSERR_INVALPARAM);

  // These opens are tried while device_ is open. Only the first, correct in its arguments, is told
  // the device is taken; the others show that a bad argument is reported ahead of that.
  HWAVEIN second = nullptr;
  const WAVEFORMATEX format = MeterFormat();
  EXPECT_EQ(waveInOpen(&second, 0, &format, window_.Callback(), 0, CALLBACK_WINDOW),
            MMSYSERR_ALLOCATED);
  EXPECT_EQ(waveInOpen(&second, 1, &format, window_.Callback(), 0, CALLBACK_WINDOW),
            MMSYSERR_BADDEVICEID);
  EXPECT_EQ(waveInOpen(nullptr, 0, &format, window_.Callback(), 0, CALLBACK_WINDOW),
            MMSYSERR_INVALPARAM);
  EXPECT_EQ(waveInOpen(&second, 0, &format, 0, 0, 0x00030000), MMSYSERR_INVALFLAG)
      << "function callbacks are not offered";

  // The header is still queued from above. Without the reset, the unprepare and the close would
  // both be refused as still playing.
  waveInReset(device_);
  waveInUnprepareHeader(device_, header, kSize);
  ASSERT_EQ(waveInClose(device_), MMSYSERR_NOERROR);
  EXPECT_EQ(waveInStart(device_), MMSYSERR_INVALHANDLE) << "a closed handle is stale";
}

TEST(ScriptedWaveInFormat, AnswersTheQueryWith32ForFormatsItCannotRecord) {
  ScriptedWaveIn script;
  struct Case {
    const char* what;
    WAVEFORMATEX format;
    MMRESULT expected;
  };
  // The fields are tag, channels, rate, bytes per second, block align, bits and extra size. Down
  // to "rate too high" the derived fields agree, e.g. 2 channels * 16 bits / 8 = 4 and 44100 * 4 =
  // 176400, so those rows are not refused for their arithmetic. The last two rows each break one
  // of these sums: 2 instead of 4, and 44100 instead of 176400.
  const Case cases[] = {
      {"the meter's format", {1, 2, 44100, 176400, 4, 16, 0}, MMSYSERR_NOERROR},
      {"mono 8-bit", {1, 1, 8000, 8000, 1, 8, 0}, MMSYSERR_NOERROR},
      {"floating point", {3, 2, 44100, 352800, 8, 32, 0}, WAVERR_BADFORMAT},
      {"24 bits", {1, 2, 44100, 264600, 6, 24, 0}, WAVERR_BADFORMAT},
      {"six channels", {1, 6, 44100, 529200, 12, 16, 0}, WAVERR_BADFORMAT},
      {"no channels", {1, 0, 44100, 0, 0, 16, 0}, WAVERR_BADFORMAT},
      {"rate too high", {1, 2, 400000, 1600000, 4, 16, 0}, WAVERR_BADFORMAT},
      {"block align disagrees", {1, 2, 44100, 176400, 2, 16, 0}, WAVERR_BADFORMAT},
      {"byte rate disagrees", {1, 2, 44100, 44100, 4, 16, 0}, WAVERR_BADFORMAT},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(waveInOpen(nullptr, 0, &c.format, 0, 0, WAVE_FORMAT_QUERY), c.expected) << c.what;
  }
  const WAVEFORMATEX format = MeterFormat();
  // The format is a good one here, so the device number alone causes the refusal.
  EXPECT_EQ(waveInOpen(nullptr, 3, &format, 0, 0, WAVE_FORMAT_QUERY), MMSYSERR_BADDEVICEID);
  EXPECT_EQ(waveInOpen(nullptr, 0, nullptr, 0, 0, WAVE_FORMAT_QUERY), MMSYSERR_INVALPARAM);
  EXPECT_FALSE(script.IsOpen()) << "a query opens nothing";
}

TEST_F(ScriptedWaveInTest, TimedPlaybackDeliversEachEntryInTurnAndLosesWhatFindsNoBuffer) {
  OpenDevice();
  std::vector<ScriptedBuffer> script;
  // Entry i is a full buffer of the constant i, so its peak tells later which entry filled which
  // buffer.
  for (std::int16_t i = 0; i < 6; ++i) script.push_back({std::vector<std::int16_t>(2200, i), 4400});
  WaveBuffer buffers[4];
  for (WaveBuffer& buffer : buffers) {
    ASSERT_EQ(waveInPrepareHeader(device_, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInAddBuffer(device_, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  }
  // Playback is set up before the start on purpose; its entries must wait until the device is
  // started.
  script_.Play(script, 2ms);
  EXPECT_FALSE(script_.WaitForPlayback(50ms)) << "nothing plays before the start";
  EXPECT_EQ(script_.PlayedCount(), 0u);

  ASSERT_EQ(waveInStart(device_), MMSYSERR_NOERROR);
  ASSERT_TRUE(script_.WaitForPlayback(5s));
  // Four buffers were queued for six entries: the first four are recorded, the rest lost.
  EXPECT_EQ(script_.PlayedCount(), 6u);
  // The played count includes lost entries: 6 played less 2 lost leaves the 4 buffers checked
  // below.
  EXPECT_EQ(script_.LostCount(), 2u);
  for (std::int16_t i = 0; i < 4; ++i) {
    const auto message = window_.NextData(0ms);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->Header(), &buffers[i].header);
    EXPECT_EQ(PeakOf(*message->Header()), i);
  }
  EXPECT_FALSE(window_.Next(0ms).has_value());
  waveInReset(device_);
}

// The program's own buffer cycle driven flat out, as a soak does: every buffer that comes
// back is unprepared, released and replaced by a fresh one.
TEST_F(ScriptedWaveInTest, BackPressurePlaybackRunsTheBufferCycleFlatOut) {
  // Playback here has no interval, so it must wait for a free buffer rather than drop an entry;
  // the lost count of 0 at the end checks that.
  constexpr std::size_t kRounds = 20000;
  // Otherwise the call log would grow with each of the 20000 rounds.
  script_.KeepCallLog(false);
  OpenDevice();
  QueueThree();
  // Keyed by header address, the only thing a returned message carries to find the buffer's owner.
  std::map<WAVEHDR*, std::unique_ptr<WaveBuffer>> held;
  // std::move is only a cast, so the address is read before emplace takes the pointer over. The
  // entries of buffers_ are null afterwards.
  for (auto& buffer : buffers_) held.emplace(&buffer->header, std::move(buffer));
  ASSERT_EQ(waveInStart(device_), MMSYSERR_NOERROR);
  // One entry repeated kRounds times.
  script_.Play({{std::vector<std::int16_t>(2200, 123), 4400}}, 0ns, kRounds);

  std::size_t received = 0;
  while (received < kRounds) {
    const auto message = window_.NextData(5s);
    ASSERT_TRUE(message.has_value()) << "stalled after " << received;
    ASSERT_EQ(waveInUnprepareHeader(device_, message->Header(), sizeof(WAVEHDR)), 0u);
    ASSERT_EQ(PeakOf(*message->Header()), 123);
    // Frees the buffer, so the unprepare and the peak check have to come before it.
    held.erase(message->Header());
    auto fresh = QueueBuffer(device_);
    ASSERT_NE(fresh, nullptr);
    held.emplace(&fresh->header, std::move(fresh));
    ++received;
  }
  ASSERT_TRUE(script_.WaitForPlayback(5s));
  EXPECT_EQ(script_.LostCount(), 0u);
  // Each round put back one buffer for the one it took, so the three from the start are still in
  // circulation.
  EXPECT_EQ(script_.QueuedBuffers(), 3u);
  waveInReset(device_);
  EXPECT_EQ(window_.TakeAll().size(), 3u);
  for (auto& [header, buffer] : held) waveInUnprepareHeader(device_, header, sizeof(WAVEHDR));
  EXPECT_EQ(waveInClose(device_), MMSYSERR_NOERROR);
}

// The handle outlives the script that issued it, to show that the script's destructor ends its
// hold on the waveIn calls.
TEST(ScriptedWaveInLifetime, RemovingTheScriptPutsTheSoundServerBack) {
  HWAVEIN device = nullptr;
  {
    ScriptedWaveIn script;
    const WAVEFORMATEX format = MeterFormat();
    // Opened without a callback, so no window is needed.
    ASSERT_EQ(waveInOpen(&device, 0, &format, 0, 0, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(waveInStart(device), MMSYSERR_NOERROR);
  }
  // The sound server knows nothing of the script's handle.
  EXPECT_EQ(waveInStart(device), MMSYSERR_INVALHANDLE);
}

}  // namespace
