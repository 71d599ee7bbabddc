/*
 * Runs whole metering cycles against a recording double and checks both the order of the calls and
 * the state left behind. One object plays the buffers, the boxes and the display, so a single log
 * shows the order across all three. The fixture keeps the meter's state between cycles, which lets
 * a test feed a loud buffer, then silence, and follow the bar, lamp and marker as they run down. A
 * cycle reclaims the buffer, reads and releases it, updates the display, and ends with the closing
 * check, the requeue unless closing, and EndCapture, even when a call in between throws.
 */
#include "metering/metering_cycle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "pcm_buffer.h"

namespace sonabar {
namespace {

using testing::PcmBuffer;

// Plays the device, the dialog's boxes and the meter window at once, logging every call.
class RecordingWorld final : public CycleBuffers, public CycleBoxes, public CycleDisplay {
 public:
  // Handed out for every header, so a test changes the audio by assigning a new buffer between
  // cycles.
  PcmBuffer buffer;
  bool closing = false;
  bool holdDown = false;
  std::string calibrationText = "0";
  std::string decayText = "2";
  std::string throwOn;                   // a logged call that throws after being logged
  mutable std::vector<std::string> log;  // Closing() is const

  // Leaves the log empty, so the next cycle is judged on its own calls alone.
  std::vector<std::string> Take() { return std::exchange(log, {}); }

  const std::uint8_t* ReclaimBuffer(std::intptr_t header) override {
    Log("ReclaimBuffer(" + std::to_string(header) + ")");
    return buffer.data();
  }
  void ReleaseBuffer(std::intptr_t header) override {
    Log("ReleaseBuffer(" + std::to_string(header) + ")");
  }
  bool Closing() const override {
    Log("Closing");
    return closing;
  }
  void QueueBuffer() override { Log("QueueBuffer"); }
  void EndCapture() override { Log("EndCapture"); }

  std::string CalibrationText() override {
    Log("CalibrationText");
    return calibrationText;
  }
  void MarkCalibrationBox(bool convertible) override {
    Log(convertible ? "CalibrationBox(clWindow)" : "CalibrationBox(clRed)");
  }
  void SetHeadroomCaption(const std::string& caption) override {
    Log("HeadroomCaption(" + caption + ")");
  }
  std::string DecayText() override {
    Log("DecayText");
    return decayText;
  }
  void MarkDecayBox(bool convertible) override {
    Log(convertible ? "DecayBox(clWindow)" : "DecayBox(clRed)");
  }

  bool HoldDown() override {
    Log("HoldDown");
    return holdDown;
  }
  void ShowReadings(double left, double right) override {
    Log("ShowReadings(" + Number(left) + ", " + Number(right) + ")");
  }
  void LampOn() override { Log("LampOn"); }
  void LampOff() override { Log("LampOff"); }
  void DrawBars(std::int32_t left, std::int32_t right) override {
    Log("DrawBars(" + std::to_string(left) + ", " + std::to_string(right) + ")");
  }
  void DrawMarker(Channel channel, std::int32_t height) override {
    Log(std::string("DrawMarker(") + (channel == Channel::kLeft ? "L" : "R") + ", " +
        std::to_string(height) + ")");
  }

 private:
  // The call is logged before the throw, so a failing call can be found in the log. throwOn is
  // matched as a prefix: "DrawMarker(R" lets the left marker pass and fails the right one whatever
  // its height.
  void Log(const std::string& call) const {
    log.push_back(call);
    if (!throwOn.empty() && call.starts_with(throwOn)) throw std::runtime_error("injected");
  }
  // Two decimals keep the expected texts free of rounding noise. A level near 1e308, as the
  // extreme calibrations give, needs over 300 characters; snprintf cuts it to fit the array, which
  // does no harm as those tests do not compare the readings.
  static std::string Number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
  }
};

class MeteringCycleTest : public ::testing::Test {
 protected:
  // Puts the state where it stands once the window has been painted. Without the baseline and the
  // table the bars have nothing to rise to, which FirstCycleBeforeAnyPaintPutsBothBarsAtOne relies
  // on.
  MeteringCycleTest() {
    state.Baseline = 300;
    state.Table.Build();
  }

  // The state lives on in the fixture, so calling this again plays the next cycle, not a fresh
  // start.
  std::vector<std::string> Run(std::intptr_t header = 7) {
    RunMeteringCycle(header, state, settings, world, world, world);
    return world.Take();
  }

  // Counts by prefix: "Lamp" takes in both LampOn and LampOff, while the closing bracket in
  // "DrawMarker(L, 1)" keeps it from matching a height of 143.
  static std::ptrdiff_t Count(const std::vector<std::string>& log, const std::string& prefix) {
    return std::count_if(log.begin(), log.end(),
                         [&](const std::string& call) { return call.starts_with(prefix); });
  }

  MeterState state;
  CycleSettings settings{.PeakHold = false, .decimalSeparator = '.'};
  RecordingWorld world;
};

TEST_F(MeteringCycleTest, OrdinaryBufferRunsEveryStepInOrder) {
  world.buffer = PcmBuffer(1000, -2000);
  world.calibrationText = "-18";
  // The levels are 20 * log10(1000 / 32768) = -30.31 and -24.29 for 2000, each raised by 18
  // through the calibration of -18. The buffer is released before anything is drawn, and the
  // headroom caption is the calibration with its sign turned.
  const std::vector<std::string> expected = {
      "ReclaimBuffer(7)",
      "CalibrationText",
      "CalibrationBox(clWindow)",
      "HeadroomCaption(18 dB)",
      "ReleaseBuffer(7)",
      "HoldDown",
      "ShowReadings(-12.31, -6.29)",
      "LampOff",
      "DecayText",
      "DecayBox(clWindow)",
      "DrawBars(143, 196)",
      "ShowReadings(-12.31, -6.29)",  // new left peak
      "DrawMarker(L, 143)",
      "ShowReadings(-12.31, -6.29)",  // new right peak
      "DrawMarker(R, 196)",
      "Closing",
      "QueueBuffer",
      "EndCapture",
  };
  EXPECT_EQ(Run(), expected);
  EXPECT_EQ(state.BarL, 143);
  EXPECT_EQ(state.BarR, 196);
  EXPECT_EQ(state.DecayRate, 2);
}

TEST_F(MeteringCycleTest, DrainBufferWithHoldDownAndBadBoxesIsMeasuredButNotReplaced) {
  world.closing = true;
  world.holdDown = true;
  world.calibrationText = "abc";
  // The trailing space makes this unreadable as a whole number, so the rate already in the state,
  // 2, stays in force and takes the bars from 50 and 60 to 48 and 58.
  world.decayText = "3 ";
  settings.PeakHold = true;
  state.BarL = 50;
  state.BarR = 60;
  state.HeldL = 100;
  state.HeldR = 120;
  state.HoldL = 30;
  state.HoldR = 30;
  // QueueBuffer is missing because the device is closing, yet EndCapture still comes. The held
  // peaks of 100 and 120 stand above the bars, so no new peak calls for a readout.
  const std::vector<std::string> expected = {
      "ReclaimBuffer(9)",
      "CalibrationText",
      "CalibrationBox(clRed)",  // the headroom caption keeps its text
      "ReleaseBuffer(9)",
      "HoldDown",  // down: no readouts; PeakHold: no lamp change
      "DecayText",
      "DecayBox(clRed)",
      "DrawBars(48, 58)",
      "DrawMarker(L, 100)",
      "DrawMarker(R, 120)",
      "Closing",
      "EndCapture",
  };
  EXPECT_EQ(Run(9), expected);
  EXPECT_EQ(state.DecayRate, 2);
  EXPECT_EQ(state.LevelL, -INFINITY);
  EXPECT_EQ(state.LevelR, -INFINITY);
}

TEST_F(MeteringCycleTest, FirstCycleBeforeAnyPaintPutsBothBarsAtOne) {
  // Drops the baseline and table the fixture set up. The bars then stay at their floor even at
  // full scale, while the lamp and the level, which do not depend on them, still respond.
  state = MeterState{};
  world.buffer = PcmBuffer(-32768, 32767);
  const std::vector<std::string> log = Run();
  EXPECT_EQ(state.BarL, 1);
  EXPECT_EQ(state.BarR, 1);
  EXPECT_EQ(Count(log, "LampOn"), 1);
  EXPECT_EQ(state.LevelL, 0.0);
}

TEST_F(MeteringCycleTest, LoudBufferThenSilenceWithoutPeakHold) {
  // A single loud frame in a silent buffer is enough for the lamp, the bar and the level.
  world.buffer = PcmBuffer().SetFrame(1099, -32768, 0);
  std::vector<std::string> log = Run();
  EXPECT_EQ(Count(log, "LampOn"), 1);
  EXPECT_EQ(state.BarL, 255);
  EXPECT_EQ(state.LevelL, 0.0);

  world.buffer = PcmBuffer();
  for (int cycle = 1; cycle <= 100; ++cycle) {
    log = Run();
    SCOPED_TRACE(cycle);
    // The loud buffer set the lamp's countdown to 10, so LampOff first comes in the tenth silent
    // cycle and is then repeated in each one.
    ASSERT_EQ(Count(log, "LampOff"), cycle >= 10 ? 1 : 0);
    ASSERT_EQ(Count(log, "QueueBuffer"), 1);
    ASSERT_EQ(state.BarL, std::max(255 - 2 * cycle, 1));
    // The marker stays at full height for 75 cycles, then restarts at the falling bar.
    const std::int32_t markerHeight = cycle < 75 ? 255 : (cycle == 75 ? state.BarL : 105);
    // At cycle 75 the bar stands at 255 - 150 = 105. The marker starts a new hold there and keeps
    // that height to the end of the loop while the bar falls on.
    const std::string markerAt = "DrawMarker(L, " + std::to_string(markerHeight) + ")";
    ASSERT_EQ(Count(log, markerAt), 1);
  }
}

TEST_F(MeteringCycleTest, LoudBufferThenSilenceWithPeakHoldHoldsUntilReset) {
  settings.PeakHold = true;
  world.buffer = PcmBuffer(-32768, 0);
  Run();
  world.buffer = PcmBuffer();
  for (int cycle = 1; cycle <= 200; ++cycle) {
    const std::vector<std::string> log = Run();
    // Peak hold silences both lamp calls, so the lamp lit by the loud buffer is left as it is.
    ASSERT_EQ(Count(log, "Lamp"), 0) << cycle;
    ASSERT_EQ(Count(log, "DrawMarker(L, 255)"), 1) << cycle;
  }
  // A hold of 1 lasts one more cycle, so the old marker is drawn once again before it restarts.
  state.HoldL = 1;  // the reset click
  EXPECT_EQ(Count(Run(), "DrawMarker(L, 255)"), 1);
  const std::vector<std::string> log = Run();
  EXPECT_EQ(Count(log, "DrawMarker(L, 1)"), 1);  // restarted at the bar, now 1
  EXPECT_EQ(Count(log, "ShowReadings"), 2);      // step 7 and the new left peak
}

TEST_F(MeteringCycleTest, HoldDownStillShowsNewPeaks) {
  world.holdDown = true;
  world.buffer = PcmBuffer(5000, 0);
  // The silent right channel counts too: its bar goes to the floor of 1, above the held 0. The
  // readouts shown every cycle are off here, so what is counted comes from new peaks alone.
  EXPECT_EQ(Count(Run(), "ShowReadings"), 2);  // both channels start a held peak
  EXPECT_EQ(Count(Run(), "ShowReadings"), 0);
  world.buffer = PcmBuffer(20000, 0);
  EXPECT_EQ(Count(Run(), "ShowReadings"), 1);
}

TEST_F(MeteringCycleTest, ExtremeBoxTextsKeepTheCycleSound) {
  struct Case {
    const char* calibration;
    const char* decay;
    const char* headroom;  // empty when the caption must stay
  };
  // The minus sign is split from "18" because a hex escape takes in every hex digit that follows,
  // and would swallow the 18. An unreadable decay keeps the rate of the case before, so the cases
  // build on each other.
  const Case cases[] = {
      {"1e308", "2", "HeadroomCaption(-1E308 dB)"},  // factor overflows: targets 0
      {"-1e308", "2", "HeadroomCaption(1E308 dB)"},
      {"5000", "-2147483648", "HeadroomCaption(-5000 dB)"},
      {"1e309", "2147483647", ""},
      {"\xE2\x88\x92"
       "18",
       "$", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.calibration);
    // Put back for each case, so that every decay has a bar well inside the range to push out of
    // it either way.
    state.BarL = 200;
    world.calibrationText = c.calibration;
    world.decayText = c.decay;
    world.buffer = PcmBuffer(32767, 0);
    const std::vector<std::string> log = Run();
    if (*c.headroom != '\0') {
      EXPECT_EQ(Count(log, c.headroom), 1);
    } else {
      EXPECT_EQ(Count(log, "HeadroomCaption"), 0);
    }
    EXPECT_EQ(log.back(), "EndCapture");
    EXPECT_GE(state.BarL, 1);
    EXPECT_LE(state.BarL, 255);
    EXPECT_GE(state.BarR, 1);
    EXPECT_LE(state.BarR, 255);
  }
}

TEST_F(MeteringCycleTest, AThrowingBoxOrDisplayStillReleasesAndRequeues) {
  // The first throws while the buffer is still being read, the others after its release, so the
  // single ReleaseBuffer checked below means it is neither forgotten nor done twice.
  const char* const throwers[] = {"CalibrationText", "ShowReadings", "DrawBars", "DrawMarker(R"};
  world.buffer = PcmBuffer(1000, 1000);
  for (const char* thrower : throwers) {
    SCOPED_TRACE(thrower);
    // Starts each round without the peaks held by the one before.
    state.HeldL = state.HeldR = 0;
    world.throwOn = thrower;
    EXPECT_THROW(RunMeteringCycle(3, state, settings, world, world, world), std::runtime_error);
    std::vector<std::string> log = world.Take();
    EXPECT_EQ(Count(log, "ReleaseBuffer(3)"), 1);
    // Taken before the clean-up calls are erased from the log below.
    const std::vector<std::string> tail(log.end() - 3, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Closing", "QueueBuffer", "EndCapture"}));
    // The measurement stops at the failing call.
    std::erase_if(log, [](const std::string& call) {
      return call.starts_with("ReclaimBuffer") || call.starts_with("ReleaseBuffer") ||
             call == "Closing" || call == "QueueBuffer" || call == "EndCapture";
    });
    EXPECT_TRUE(log.back().starts_with(thrower)) << log.back();
  }
}

// A quarter of the rate at 45 degrees: every sample at 0.707 of the wave's top, which lies
// between them, `topDb` below full scale.
PcmBuffer QuarterRateAt45Degrees(double topDb) {
  PcmBuffer buffer;
  const double top = kFullScale * std::pow(10.0, topDb / 20.0);
  for (int i = 0; i < kFramesPerBuffer; ++i) {
    // The angle moves on by 90 degrees a frame, giving the signs +, +, -, - at the same size. With
    // topDb at -1 the samples lie at -1 - 3.01 = -4.01 dB.
    const auto sample = static_cast<std::int16_t>(
        std::lround(top * std::sin(std::numbers::pi / 2.0 * i + std::numbers::pi / 4.0)));
    buffer.SetFrame(i, sample, sample);
  }
  return buffer;
}

// True peaks: the readouts and bars show the top between the samples, 3 dB above them, and
// the lamp lights at -1 dBTP, where the samples alone (at -4 dBFS) would leave it off.
TEST_F(MeteringCycleTest, TruePeaksShowTheTopBetweenTheSamplesAndLightTheLampAtMinusOneDbtp) {
  world.buffer = QuarterRateAt45Degrees(-1.0);
  // The jump from silence into the wave could give a peak of its own, so the first cycle is run
  // and not judged; the same is done after each change below.
  Run();  // the scanner starts from silence
  const std::vector<std::string> samplePeaks = Run();
  const std::int32_t sampleBar = state.BarL;
  ASSERT_EQ(Count(samplePeaks, "ShowReadings(-4.01, -4.01)"), 1);
  EXPECT_EQ(Count(samplePeaks, "LampOn"), 0);

  settings.mode = MeterMode::kTruePeak;
  Run();
  const std::vector<std::string> truePeaks = Run();
  EXPECT_NEAR(state.LevelL, -1.0, 0.05);
  EXPECT_NEAR(state.LevelR, -1.0, 0.05);
  EXPECT_EQ(Count(truePeaks, "LampOn"), 1);
  EXPECT_GT(state.BarL, sampleBar);

  world.buffer = QuarterRateAt45Degrees(-1.2);
  Run();
  EXPECT_EQ(Count(Run(), "LampOn"), 0) << "0.2 dB below -1 dBTP";
}

// A programme meter's needle: the bars stand where it stands, with no decay read or applied;
// the lamp stays on the sample peaks.
TEST_F(MeteringCycleTest, WithANeedleTheBarsFollowItAndTheDecayBoxIsLeftAlone) {
  for (const MeterMode mode : {MeterMode::kPpmTypeI, MeterMode::kPpmTypeII}) {
    // A new state for each mode, so the second needle does not start from where the first one
    // ended.
    MeterState fresh;
    fresh.Baseline = 300;
    fresh.Table.Build();
    settings.mode = mode;
    world.decayText = "40";  // would take a bar down 160 pixels in four buffers
    world.buffer = PcmBuffer(30000, 30000);
    // The log is not taken between cycles, so the counts below cover all 20.
    for (int i = 0; i < 20; ++i) RunMeteringCycle(7, fresh, settings, world, world, world);
    const std::vector<std::string> loud = world.Take();
    EXPECT_EQ(Count(loud, "DecayText"), 0);
    EXPECT_EQ(Count(loud, "DecayBox"), 0);
    EXPECT_EQ(Count(loud, "LampOn"), 20) << "30000 is above the sample threshold";
    const std::int32_t risen = fresh.BarL;

    // Silence: the needle falls slowly, and the bar with it, not by a decay rate.
    world.buffer = PcmBuffer();
    for (int i = 0; i < 4; ++i) RunMeteringCycle(7, fresh, settings, world, world, world);
    world.Take();
    EXPECT_LT(fresh.BarL, risen);
    // A decay of 40 would have taken off 160 in these four cycles, so a fall of less than 20 shows
    // the box had no part in it.
    EXPECT_GT(fresh.BarL, risen - 20);
  }
}

}  // namespace
}  // namespace sonabar
