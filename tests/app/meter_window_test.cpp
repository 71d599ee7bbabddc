#include "app/meter_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "modal_box_watch.h"
#include "platform/vcl/accessibility.h"
#include "platform/vcl/tapplication.h"
#include "settings/settings_store.h"
#include "support/driver/window_driver.h"
#include "support/meter/plain_boxes.h"
#include "support/meter/stereo_buffer.h"
#include "support/registry/memory_registry_backend.h"
#include "support/wavein/scripted_wavein.h"

namespace sonabar {
namespace {

using namespace std::chrono_literals;

constexpr const char* kKey = "Software\\Halvane\\Sonabar";

// Calls `step` every few milliseconds from whatever loop runs, until the test's run is over.
class Watch {
 public:
  explicit Watch(std::function<void()> step) {
    vcl_test::Every(5, [alive = alive_, step = std::move(step)] {
      if (!*alive) return true;
      step();
      return false;
    });
  }
  ~Watch() { *alive_ = false; }
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Keeps what the cycle shows; a hook lets a test act in the middle of a cycle.
class RecordingDisplay final : public CycleDisplay {
 public:
  bool HoldDown() override { return false; }
  void ShowReadings(double left, double right) override {
    readings.push_back({left, right});
    if (onReadings) onReadings();
  }
  void LampOn() override {}
  void LampOff() override {}
  void DrawBars(std::int32_t left, std::int32_t right) override {
    bars.push_back(left);
    bars.push_back(right);
  }
  void DrawMarker(Channel, std::int32_t) override {}

  struct Pair {
    double left, right;
  };
  std::vector<Pair> readings;
  std::vector<int> bars;
  std::function<void()> onReadings;
};

// A memory registry that can also tell on standard error of every value written: a process
// that ends on its own way shows the test whether it saved anything before it went.
class TellingRegistry final : public MemoryRegistryBackend {
 public:
  bool WriteValue(const std::string& keyPath, const std::string& name,
                  const RegistryValue& value) override {
    if (tellWrites) std::fprintf(stderr, "registry write: %s\n", name.c_str());
    return MemoryRegistryBackend::WriteValue(keyPath, name, value);
  }
  bool tellWrites = false;
};

class MeterWindowTest : public ::testing::Test {
 protected:
  void CreateMeter() {
    vcl::Application->Initialize();
    vcl::Application->SetTitle("Sonabar");
    vcl::Application->CreateForm(form, MeterWindowParts{registry, boxes, display});
  }

  // Returns `count` buffers one at a time, each once the meter has queued a fresh one, then
  // asks the program to close as the desktop would.
  std::thread Drive(std::vector<std::vector<std::int16_t>> buffers) {
    return std::thread([this, buffers = std::move(buffers)] {
      for (const auto& samples : buffers) {
        ASSERT_TRUE(device.WaitForQueued(3, 5s));
        device.ReturnNextBuffer(samples);
      }
      ASSERT_TRUE(device.WaitForQueued(3, 5s));
      // Let the last buffer's cycle finish before the close request.
      std::this_thread::sleep_for(50ms);
      vcl_test::RequestCloseFromOutside();
    });
  }

  // Handles events until `done` holds, then asks the meter to close; false when `limit`
  // passed first (the meter is closed all the same).
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
    bool held = false;
    const auto end = std::chrono::steady_clock::now() + limit;
    vcl_test::Every(5, [&] {
      held = done();
      if (!held && std::chrono::steady_clock::now() < end) return false;
      form->Close();
      return true;
    });
    vcl::Application->Run();
    return held;
  }

  ScriptedWaveIn device;
  TellingRegistry registry;
  PlainBoxes boxes;
  RecordingDisplay display;
  TForm1* form = nullptr;
};

TEST_F(MeterWindowTest, MetersEveryBufferAndClosesThroughTheDrain) {
  device.ScriptReset({{Constant(16384, 16384), 4400}, {Constant(100, 100), 4400}});
  CreateMeter();
  EXPECT_EQ(form->Caption(), " Sonabar");
  EXPECT_EQ(form->Capture.BuffersQueued, 3);

  std::vector<std::vector<std::int16_t>> buffers(5, Constant(16384, -8192));
  auto driver = Drive(buffers);
  vcl::Application->Run();
  driver.join();

  // Five buffers while running, then the three the reset handed back; none was replaced.
  EXPECT_EQ(display.bars.size(), 2u * 8u);
  EXPECT_EQ(device.CallCount(WaveInCall::AddBuffer), 3u + 5u);
  EXPECT_EQ(device.CallCount(WaveInCall::Close), 1u);
  ASSERT_GE(display.readings.size(), 5u);
  EXPECT_NEAR(display.readings[0].left, -6.02, 0.01);
  EXPECT_NEAR(display.readings[0].right, -12.04, 0.01);

  // First run: the window went to the fallback place, and that is what was saved.
  EXPECT_EQ(registry.WrittenNames(), (std::vector<std::string>{"left", "top", "showMS"}));
  MeterSettings saved;
  LoadSettings(saved, registry);
  EXPECT_EQ(saved.left, 200);
  EXPECT_EQ(saved.top, 200);
}

TEST_F(MeterWindowTest, SecondCloseRequestDuringTheDrainIsRefusedAndSavesOnce) {
  CreateMeter();
  int closeRequestsDuringDrain = 0;
  display.onReadings = [&] {
    if (form->Capture.Closing && closeRequestsDuringDrain == 0) {
      ++closeRequestsDuringDrain;
      form->Close();
      EXPECT_TRUE(form->Visible()) << "the close must wait for the last buffer";
    }
  };
  auto driver = Drive({Constant(1000, 1000)});
  vcl::Application->Run();
  driver.join();

  EXPECT_EQ(closeRequestsDuringDrain, 1);
  EXPECT_EQ(device.CallCount(WaveInCall::Reset), 2u);
  EXPECT_EQ(device.CallCount(WaveInCall::Close), 1u);
  EXPECT_EQ(registry.WrittenNames().size(), 3u) << "one save of the position";
}

TEST_F(MeterWindowTest, DecayThatIsNoNumberStartsAtTwoAndTheMeterRuns) {
  registry.Preset(kKey, "decay", MakeStringValue("abc"));
  registry.Preset(kKey, "left", MakeDwordValue(40));
  registry.Preset(kKey, "top", MakeDwordValue(300));
  CreateMeter();
  EXPECT_EQ(form->State.DecayRate, 2);

  auto driver = Drive({Constant(20000, 20000), Constant(0, 0), Constant(0, 0)});
  vcl::Application->Run();
  driver.join();

  MeterSettings saved;
  LoadSettings(saved, registry);
  EXPECT_EQ(saved.left, 40) << "the window took its stored place and saved it again";
  EXPECT_EQ(saved.top, 300);
}

TEST_F(MeterWindowTest, BufferReturnedPartlyFilledIsMeasuredOverAllItsFrames) {
  // Only the first frame was recorded, but the last frame of the block is loud.
  auto samples = Constant(0, 0);
  samples[2 * 1099] = 32767;
  device.ScriptReset({{samples, 4}});
  CreateMeter();
  auto driver = Drive({});
  vcl::Application->Run();
  driver.join();

  ASSERT_FALSE(display.readings.empty());
  EXPECT_NEAR(display.readings.front().left, 0.0, 0.001);
}

// Without a display of the test's own, the cycle draws the window's face: the paint puts the
// stored texts into the boxes and labels the scale from the stored settings, and a buffer
// reaches the readouts and the bars.
TEST_F(MeterWindowTest, TheWindowsOwnFaceShowsStoredSettingsAndEveryBuffer) {
  registry.Preset(kKey, "cal", MakeStringValue("-6"));
  registry.Preset(kKey, "decay", MakeStringValue("5"));
  registry.Preset(kKey, "dbScale", MakeDwordValue(0));
  registry.Preset(kKey, "Acolor", MakeDwordValue(0x0080FF));
  vcl::Application->Initialize();
  vcl::Application->SetTitle("Sonabar");
  vcl::Application->CreateForm(
      form, MeterWindowParts{
                registry, boxes, {}, [this](const std::string& cal, const std::string& decay) {
                  boxes.calibration = cal;
                  boxes.decay = decay;
                }});

  std::atomic<bool> painted = false;
  std::atomic<bool> seen = false;
  std::string reading, unitLabel, topLabel;
  std::uint32_t barPixel = 0;
  Watch watch([&] {
    if (boxes.calibration == "-6") painted = true;
    if (seen || form->State.BarL < 100) return;
    reading = form->Face.ReadingL.Caption();
    unitLabel = form->Face.Label12.Caption();
    topLabel = form->Face.Label10.Caption();
    barPixel = vcl_test::ImagePixel(*form, 50, form->State.Baseline - 50);
    seen = true;
  });
  std::thread driver([&] {
    for (int i = 0; i < 500 && !painted; ++i) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(device.WaitForQueued(3, 5s));
    device.ReturnNextBuffer(Constant(16384, 16384));
    for (int i = 0; i < 500 && !seen; ++i) std::this_thread::sleep_for(10ms);
    vcl_test::RequestCloseFromOutside();
  });
  vcl::Application->Run();
  driver.join();

  ASSERT_TRUE(painted) << "the paint put the stored texts into the boxes";
  ASSERT_TRUE(seen) << "the buffer raised the bar";
  EXPECT_EQ(boxes.decay, "5");
  EXPECT_EQ(reading, "   0.0") << "-6.02 dBFS read against a -6 dB calibration";
  EXPECT_EQ(topLabel, "  7");
  EXPECT_EQ(unitLabel, "");
  EXPECT_EQ(barPixel, 0xFF8000u) << "the stored left bar colour, 0x0080FF";
}

// The meter window's frame, stacking, colour and size as the program gives them to TForm1.
TEST_F(MeterWindowTest, IsCreatedAFixedStayOnTopDialogWithA120By387ClientArea) {
  CreateMeter();
  EXPECT_EQ(form->FormStyle(), vcl::fsStayOnTop);
  EXPECT_TRUE(vcl_test::StaysOnTop(*form))
      << "on top from its creation, until the first paint applies the stored choice";

  EXPECT_EQ(form->BorderStyle(), vcl::bsDialog);
  EXPECT_FALSE(vcl_test::Resizable(*form)) << "the user cannot resize it";
  const vcl_test::FrameButtons buttons = vcl_test::FrameButtonsOf(*form);
  EXPECT_TRUE(buttons.close);
  EXPECT_FALSE(buttons.minimise);
  EXPECT_FALSE(buttons.maximise);

  EXPECT_EQ(form->ClientWidth(), 120);
  EXPECT_EQ(form->ClientHeight(), 387);
  EXPECT_EQ(form->Height(), 412) << "so the baseline is 316 and the labels face their ticks";
  EXPECT_EQ(form->Color(), vcl::clGray);
  RunUntil([] { return true; });
}

// Shown first in the middle of the screen, then moved to its stored place and made 128 wide
// by its first activation, height unchanged, on a grey background around the face.
TEST_F(MeterWindowTest, FirstShownCentredThenActivationPlacesItAndMakesIt128Wide) {
  registry.Preset(kKey, "left", MakeDwordValue(40));
  registry.Preset(kKey, "top", MakeDwordValue(300));
  CreateMeter();
  // The desktop's frame decides the outer width until the first activation; here it made
  // the window narrower than designed, which the activation must put right.
  form->SetClientWidth(100);

  vcl_test::Area shownAt{-1, -1};
  int widthWhenShown = 0;
  int activations = 0;
  const auto activate = form->OnActivate;
  form->OnActivate = [&, activate](vcl::TObject* sender) {
    if (activations++ == 0) {
      shownAt = {form->Left(), form->Top()};
      widthWhenShown = form->Width();
    }
    activate(sender);
  };
  std::uint32_t margin = 0;
  std::uint32_t corner = 0;
  vcl_test::Area outer, client, screen;
  // The forms go when the program's loop ends: everything is read while it runs.
  const bool settled = RunUntil([&] {
    if (activations == 0 || form->State.Baseline == 0) return false;
    outer = {0, 0, form->Width(), form->Height()};
    client = {0, 0, form->ClientWidth(), form->ClientHeight()};
    // Around the black face, the window's own colour.
    margin = vcl_test::ImagePixel(*form, client.width - 2, 200);
    corner = vcl_test::ImagePixel(*form, 1, 1);
    screen = vcl_test::CentringArea();
    return true;
  });
  ASSERT_TRUE(settled);

  EXPECT_EQ(widthWhenShown, 108);
  EXPECT_EQ(shownAt, (vcl_test::Area{screen.left + (screen.width - widthWhenShown) / 2,
                                     screen.top + (screen.height - 412) / 2}))
      << "centred on the screen when first shown";
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(outer, (vcl_test::Area{0, 0, 128, 412}))
      << "128 wide from the activation on, the height unchanged";
  EXPECT_EQ(client, (vcl_test::Area{0, 0, 120, 387}));
  EXPECT_EQ(margin, 0x808080u) << "clGray";
  EXPECT_EQ(corner, 0x808080u);
  MeterSettings saved;
  LoadSettings(saved, registry);
  EXPECT_EQ(saved.left, 40) << "the stored place, taken at the activation and saved again";
  EXPECT_EQ(saved.top, 300);
}

// Half a second without a buffer: the readouts show dashes that a screen reader reads as "no
// input", and the next buffer brings the readings back.
TEST_F(MeterWindowTest, AStalledInputIsShownUntilTheNextBuffer) {
  vcl::Application->Initialize();
  vcl::Application->SetTitle("Sonabar");
  vcl::Application->CreateForm(form, MeterWindowParts{registry, boxes});
  std::atomic<int> step = 0;
  std::string reading, stalledText, stalledSpoken, resumedText;
  Watch watch([&] {
    const std::string shown = form->Face.ReadingL.Caption();
    if (step == 0 && shown.find('.') != std::string::npos) {
      reading = shown;
      step = 1;
    } else if (step == 1 && form->Face.InputStalled()) {
      stalledText = shown;
      stalledSpoken = vcl::AccessibleValue(form->Face.ReadingR);
      step = 2;
    } else if (step == 3 && !form->Face.InputStalled() && shown.find('.') != std::string::npos) {
      resumedText = shown;
      step = 4;
    }
  });
  std::thread driver([&] {
    ASSERT_TRUE(device.WaitForQueued(3, 5s));
    device.ReturnNextBuffer(Constant(16384, 16384));
    for (int i = 0; i < 500 && step < 2; ++i) std::this_thread::sleep_for(10ms);
    step = 3;
    ASSERT_TRUE(device.WaitForQueued(3, 5s));
    device.ReturnNextBuffer(Constant(8192, 8192));
    for (int i = 0; i < 500 && step < 4; ++i) std::this_thread::sleep_for(10ms);
    vcl_test::RequestCloseFromOutside();
  });
  vcl::Application->Run();
  driver.join();

  EXPECT_EQ(reading, "  -6.0");
  EXPECT_EQ(stalledText, "  ----");
  EXPECT_EQ(stalledSpoken, "no input");
  EXPECT_EQ(resumedText, " -12.0");
}

// A close of a run whose settings store fails it: the save of the position fails at the
// close, or the store could not be opened at the start (a settings file that is a FIFO).
struct FailingStoreClose {
  const char* name;
  bool storeOpenedAtStart;
  bool askedByTheSystem;  // SIGTERM, the end of the session; else the user's close box
  // Standard error afterwards: the box the user answered, or the log's line.
  const char* expectedOutput;
};

void PrintTo(const FailingStoreClose& c, std::ostream* out) { *out << c.name; }

class FailingStoreCloseTest : public MeterWindowTest,
                              public ::testing::WithParamInterface<FailingStoreClose> {};

// The lines of `output` that tell of a failure: an answered box's, or one of the program's
// own; the toolkit's notes are left out.
std::string FailureLines(const std::string& output) {
  std::istringstream lines(output);
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("box: ") || line.starts_with("sonabar: ")) kept += line + "\n";
  }
  return kept;
}

// The user at the close box answers the designed box. Nobody answers one when the system asks
// for the close: the failure goes to the log and the close ends. A store that could not be
// opened at the start is left alone at the close, even when it would take the values by then.
TEST_P(FailingStoreCloseTest, EndsTheCloseAndReportsOnlyWhereSomeoneReads) {
  const FailingStoreClose& c = GetParam();
  registry.FailOpen(!c.storeOpenedAtStart);
  CreateMeter();
  registry.FailOpen(false);
  if (c.storeOpenedAtStart) registry.FailWriteNumber(1);
  // Answers a box as a user would, so that a box opened where none may be fails the test
  // rather than holding it up.
  AnswerModalBoxes();
  ::testing::internal::CaptureStderr();
  vcl_test::Every(5, [&] {
    if (!form->Visible()) return false;
    if (c.askedByTheSystem) {
      vcl_test::RequestCloseFromOutside();
    } else {
      vcl_test::PressCloseBox(*form);
    }
    return true;
  });
  vcl::Application->Run();
  EXPECT_EQ(FailureLines(::testing::internal::GetCapturedStderr()), c.expectedOutput);
  EXPECT_EQ(registry.WrittenNames(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Closes, FailingStoreCloseTest,
    ::testing::Values(FailingStoreClose{"SaveFailsAtTheCloseBox", true, false,
                                        "box: Sonabar|Failed to set data for 'left'\n"},
                      FailingStoreClose{"SaveFailsAtASystemClose", true, true,
                                        "sonabar: Failed to set data for 'left'\n"},
                      FailingStoreClose{"UnopenedStoreAtTheCloseBox", false, false, ""},
                      FailingStoreClose{"UnopenedStoreAtASystemClose", false, true, ""}),
    [](const ::testing::TestParamInfo<FailingStoreClose>& param) { return param.param.name; });

using MeterWindowDeathTest = MeterWindowTest;

// The box's line, and no "registry write" line before the process ended.
::testing::Matcher<const std::string&> BoxShownAndNothingWritten(const std::string& box) {
  return ::testing::AllOf(::testing::HasSubstr("box: " + box),
                          ::testing::Not(::testing::HasSubstr("registry write")));
}

TEST_F(MeterWindowDeathTest, DeviceRefusingAtStartUpShowsItsBoxAndEndsWithoutSaving) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        registry.tellWrites = true;
        device.ScriptResult(WaveInCall::Open, 1, MMSYSERR_ALLOCATED);
        vcl::Application->Initialize();
        AnswerModalBoxes();
        CreateMeter();
        std::fprintf(stderr, "start-up went on\n");
        std::exit(3);
      },
      ::testing::ExitedWithCode(0),
      BoxShownAndNothingWritten(" Peak Programme Meter Error|WaveInOpen Error. Soundcard input "
                                "channel may be in use by another program."));
}

TEST_F(MeterWindowDeathTest, FailingRequeueWhileRunningShowsItsBoxAndEndsWithoutSaving) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        registry.tellWrites = true;
        device.ScriptResult(WaveInCall::AddBuffer, 4, MMSYSERR_ERROR);
        vcl::Application->Initialize();
        AnswerModalBoxes();
        CreateMeter();
        std::thread driver([this] {
          device.WaitForQueued(3, 5s);
          device.ReturnNextBuffer(Constant(1, 1));
        });
        driver.detach();
        vcl::Application->Run();
        std::fprintf(stderr, "the loop ended normally\n");
        std::exit(3);
      },
      ::testing::ExitedWithCode(0),
      BoxShownAndNothingWritten(" Peak Programme Meter Error|Add buffer error 2"));
}

// The sound server dies: every buffer that comes back fails its re-queue, but only the first
// failure shows a box, and a close request (a log-out) while it is open ends the program as
// its OK would, with exit code 0.
TEST_F(MeterWindowDeathTest, OneBoxPerDeviceFailureAndACloseRequestEndsIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        device.ScriptResult(WaveInCall::AddBuffer, 4, MMSYSERR_ERROR, 3);
        vcl::Application->Initialize();
        std::atomic<int> boxesSeen = 0;
        std::uintptr_t lastBox = 0;
        Watch watch([&] {
          const std::uintptr_t box = vcl_test::OpenModalId();
          if (box == 0 || box == lastBox) return;
          lastBox = box;
          ++boxesSeen;
        });
        CreateMeter();
        std::thread driver([&] {
          device.WaitForQueued(3, 5s);
          for (int i = 0; i < 3; ++i) {
            device.ReturnNextBuffer(Constant(1, 1));
            std::this_thread::sleep_for(200ms);
          }
          std::fprintf(stderr, "boxes seen: %d\n", boxesSeen.load());
          vcl_test::RequestCloseFromOutside();
        });
        driver.detach();
        vcl::Application->Run();
        std::fprintf(stderr, "the loop ended normally\n");
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "boxes seen: 1\n$");
}

}  // namespace
}  // namespace sonabar
