// The inputs the system offers (wave_inputs.h), over every backend of this system
// (wavein_backends.h): a private PulseAudio with a second null sink beside the default one,
// each playing a tone of its own level. The list names both outputs' monitors, each listed
// device records its own input, and the default device the default one. Where the test
// process drives the server, inputs also vanish and come back, the default changes while
// recording, and the server goes away.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "device_test.h"
#include "platform/wavein/wave_inputs.h"
#include "platform/wavein/wavein.h"
#include "wave_buffer.h"
#include "wavein_backends.h"

namespace {

using namespace std::chrono_literals;

// Buffers to read from each input: about a second, past the settling ones.
constexpr int kInputBuffers = 40;
// How long a stream may take to follow a new default: several seconds of buffers.
constexpr int kFollowingBuffers = 200;

const WaveInput* Listed(const std::vector<WaveInput>& inputs, const std::string& name) {
  const auto it = std::find_if(inputs.begin(), inputs.end(),
                               [&name](const WaveInput& input) { return input.name == name; });
  return it == inputs.end() ? nullptr : &*it;
}

// The list as a failure shows it: one input a line.
std::string Described(const std::vector<WaveInput>& inputs) {
  std::ostringstream text;
  for (const WaveInput& input : inputs) {
    text << "\n  " << input.device << ": '" << input.name << "', shown '" << input.shown << "'"
         << (input.isDefault ? ", the default" : "");
  }
  return text.str();
}

// A device test whose server has the other output beside the default one.
class OtherOutputTest : public DeviceTest {
 protected:
  void BeginWithOtherOutput(const WaveInBackendKind& backend, const DeviceLoopKind* loop) {
    backend_ = backend;
    Begin(backend, loop);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(server_->AddOtherOutput()) << "the server has no second output";
  }

  void PlayBothTones() {
    ASSERT_TRUE(server_->PlayTone(kDefaultOutputTone));
    ASSERT_TRUE(server_->PlayOtherTone(kOtherOutputTone));
  }

  // The device number the system lists `input` under now; nullopt, with a failure, when it
  // is not listed.
  std::optional<UINT> DeviceOf(const ListedInput& input) {
    const auto inputs = ListWaveInputs();
    if (!inputs) {
      ADD_FAILURE() << "the system could not be asked for its inputs";
      return std::nullopt;
    }
    const WaveInput* listed = Listed(*inputs, input.name);
    if (listed == nullptr) {
      ADD_FAILURE() << "no input named '" << input.name << "'";
      return std::nullopt;
    }
    return listed->device;
  }

  // Opens `deviceId` and starts it with three buffers queued.
  void StartRecording(UINT deviceId) {
    ASSERT_NO_FATAL_FAILURE(Open(deviceId));
    for (int i = 0; i < 3; ++i) Queue();
    ASSERT_EQ(waveInStart(device_), MMSYSERR_NOERROR);
  }

  // Runs `buffers` of the meter's cycles past the settling ones; every buffer at `gain`.
  void ExpectLevel(double gain, int buffers, const std::string& what) {
    for (int i = 0; i < kSettlingBuffers + buffers; ++i) {
      const int peak = Cycle();
      if (i < kSettlingBuffers) continue;
      EXPECT_NEAR(DecibelsOf(peak), gain, 0.1) << what << ", buffer " << i << ", peak " << peak;
    }
  }

  // Records `deviceId` as the meter does, every buffer at `gain`, and closes it again.
  void ExpectRecordsAt(UINT deviceId, double gain, const std::string& what) {
    ASSERT_NO_FATAL_FAILURE(StartRecording(deviceId));
    ExpectLevel(gain, kInputBuffers, what);
    CloseDevice();
  }

  WaveInBackendKind backend_;
};

class Inputs : public OtherOutputTest, public testing::WithParamInterface<WaveInBackendKind> {
 protected:
  void SetUp() override { BeginWithOtherOutput(GetParam(), nullptr); }
};

INSTANTIATE_TEST_SUITE_P(Backends, Inputs, testing::ValuesIn(WaveInBackendsUnderTest()),
                         [](const testing::TestParamInfo<WaveInBackendKind>& param) {
                           return param.param.name;
                         });

TEST_P(Inputs, ListsBothMonitorsByNameAndShownNameTheDefaultMarkedUnderNumbersThatStay) {
  const auto inputs = ListWaveInputs();
  ASSERT_TRUE(inputs.has_value());
  SCOPED_TRACE("the inputs listed:" + Described(*inputs));
  const WaveInput* defaultInput = Listed(*inputs, backend_.defaultInput.name);
  const WaveInput* otherInput = Listed(*inputs, backend_.otherInput.name);
  ASSERT_NE(defaultInput, nullptr) << "no input named '" << backend_.defaultInput.name << "'";
  ASSERT_NE(otherInput, nullptr) << "no input named '" << backend_.otherInput.name << "'";
  EXPECT_EQ(defaultInput->shown, backend_.defaultInput.shown);
  EXPECT_EQ(otherInput->shown, backend_.otherInput.shown);
  const WaveInput* marked = Listed(*inputs, backend_.markedDefault);
  ASSERT_NE(marked, nullptr) << "no input named '" << backend_.markedDefault << "'";
  EXPECT_TRUE(marked->isDefault);
  EXPECT_FALSE(otherInput->isDefault);
  EXPECT_EQ(std::count_if(inputs->begin(), inputs->end(),
                          [](const WaveInput& input) { return input.isDefault; }),
            1);
  std::set<UINT> devices;
  for (const WaveInput& input : *inputs) {
    EXPECT_TRUE(devices.insert(input.device).second) << input.name << "'s device is another's";
  }
  EXPECT_EQ(ListWaveInputs(), inputs) << "asked again, the same inputs under the same numbers";
}

// Every backend in each of its loops, the other output beside the default one.
class InputRecordings : public OtherOutputTest, public testing::WithParamInterface<DeviceCase> {
 protected:
  void SetUp() override {
    BeginWithOtherOutput(GetParam().backend, &GetParam().loop);
    if (HasFatalFailure()) return;
    PlayBothTones();
  }
};

INSTANTIATE_TEST_SUITE_P(Backends, InputRecordings, testing::ValuesIn(LoopCases()),
                         [](const testing::TestParamInfo<DeviceCase>& param) {
                           return param.param.backend.name + "_" + param.param.loop.name;
                         });

// The meter's way to a chosen input: its name in the list, the number listed with it, the
// open.
TEST_P(InputRecordings, EachListedDeviceRecordsItsOwnInputAndTheDefaultDeviceTheDefaultOne) {
  const auto defaultDevice = DeviceOf(backend_.defaultInput);
  const auto otherDevice = DeviceOf(backend_.otherInput);
  const auto markedDevice = DeviceOf({backend_.markedDefault, {}});
  ASSERT_TRUE(defaultDevice && otherDevice && markedDevice);
  ExpectRecordsAt(*otherDevice, kOtherOutputTone, "the other output's monitor");
  ExpectRecordsAt(*defaultDevice, kDefaultOutputTone, "the default output's monitor");
  ExpectRecordsAt(*markedDevice, kDefaultOutputTone, "the input marked as the default");
  ExpectRecordsAt(DefaultWaveInputDevice(), kDefaultOutputTone, "the default device");
}

// The tests that change the server's sources or default, or end it: only where the test
// process drives the server.
class DrivenInputs : public InputRecordings {
 protected:
  void SetUp() override {
    InputRecordings::SetUp();
    if (HasFatalFailure()) return;
    control_ = server_->Control();
    if (control_ == nullptr) GTEST_SKIP() << server_->WhyUncontrolled();
  }

  ServerControl* control_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Backends, DrivenInputs, testing::ValuesIn(LoopCases()),
                         [](const testing::TestParamInfo<DeviceCase>& param) {
                           return param.param.backend.name + "_" + param.param.loop.name;
                         });

TEST_P(DrivenInputs, TheDefaultDeviceFollowsANewDefaultInputWhileRecording) {
  ASSERT_NO_FATAL_FAILURE(StartRecording(DefaultWaveInputDevice()));
  ExpectLevel(kDefaultOutputTone, 10, "before the change");
  ASSERT_TRUE(control_->MakeOtherOutputTheDefaultInput());
  int cycles = 0;
  while (std::abs(DecibelsOf(Cycle()) - kOtherOutputTone) > 0.1) {
    ASSERT_LT(++cycles, kFollowingBuffers) << "the stream stayed on the old default";
  }
  ExpectLevel(kOtherOutputTone, 20, "after the change");
}

TEST_P(DrivenInputs, NumbersNeverListedOrOfVanishedInputsAreBadDeviceIds) {
  const auto otherDevice = DeviceOf(backend_.otherInput);
  ASSERT_TRUE(otherDevice.has_value());
  ASSERT_TRUE(control_->RemoveOtherOutput());
  const auto inputs = ListWaveInputs();
  ASSERT_TRUE(inputs.has_value());
  EXPECT_EQ(Listed(*inputs, backend_.otherInput.name), nullptr) << "a vanished input is listed";

  const WAVEFORMATEX format = MeterFormat();
  for (const UINT absent : {*otherDevice, UINT{1'000'000}}) {
    EXPECT_EQ(waveInOpen(nullptr, absent, &format, 0, 0, WAVE_FORMAT_QUERY), MMSYSERR_BADDEVICEID)
        << "device " << absent;
    HWAVEIN device = nullptr;
    EXPECT_EQ(waveInOpen(&device, absent, &format, window_.Callback(), 0, CALLBACK_WINDOW),
              MMSYSERR_BADDEVICEID)
        << "device " << absent;
    EXPECT_EQ(device, nullptr);
  }
  EXPECT_FALSE(window_.Next(0ms).has_value()) << "no device was opened";
}

// The chosen input is that one or none: once it goes the recording ends, rather than going
// on from another input under its name; back again, it opens under the same number.
TEST_P(DrivenInputs, UnloadingTheRecordedOutputEndsTheRecordingAndItsNumberOpensItOnceBack) {
  const auto otherDevice = DeviceOf(backend_.otherInput);
  ASSERT_TRUE(otherDevice.has_value());
  ASSERT_NO_FATAL_FAILURE(StartRecording(*otherDevice));
  ExpectLevel(kOtherOutputTone, 3, "before the unload");

  ASSERT_TRUE(control_->RemoveOtherOutput());
  // The meter goes on, a fresh buffer for each one back, until the device takes no more. The
  // server may take a moment to take the source away (PipeWire does), and the buffers come
  // from it until then: none may come from another input.
  MMRESULT added = MMSYSERR_NOERROR;
  for (int i = 0; i < kFollowingBuffers && added == MMSYSERR_NOERROR; ++i) {
    const auto message = window_.NextData(5s);
    ASSERT_TRUE(message.has_value()) << "the recording went silent without ending";
    WAVEHDR* header = message->Header();
    if (header->dwBytesRecorded == kBufferBytes) {
      ASSERT_NEAR(DecibelsOf(PeakOf(*header)), kOtherOutputTone, 0.1)
          << "a buffer of another input, " << i << " after the unload";
    }
    EXPECT_EQ(waveInUnprepareHeader(device_, header, sizeof(WAVEHDR)), 0u);
    Forget(header);
    added = TryQueue();
  }
  const AfterTheLoss answers = TakeBackEveryBufferAndTryAnother();
  ASSERT_TRUE(queued_.empty());
  EXPECT_EQ(added, MMSYSERR_NODRIVER) << "the stream went on from another input";
  EXPECT_EQ(answers.add, MMSYSERR_NODRIVER);
  EXPECT_EQ(answers.start, MMSYSERR_NODRIVER);
  EXPECT_FALSE(control_->HasRecordStreamOf("Sonabar")) << "the stream was moved, not ended";
  CloseDevice();

  ASSERT_TRUE(server_->AddOtherOutput());
  ASSERT_TRUE(server_->PlayOtherTone(kOtherOutputTone));
  EXPECT_EQ(DeviceOf(backend_.otherInput), otherDevice);
  ExpectRecordsAt(*otherDevice, kOtherOutputTone, "the output loaded again");
}

TEST_P(DrivenInputs, AnUnreachableServerListsNothing) {
  ASSERT_TRUE(control_->Kill());
  EXPECT_FALSE(ListWaveInputs().has_value());
}

}  // namespace
