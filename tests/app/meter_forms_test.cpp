// The program's two windows joined as the program joins them: a right-button press on the meter
// opens the settings dialog, whose boxes act on the meter while it is open.
#include "app/meter_forms.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/vcl/tapplication.h"
#include "settings/settings_store.h"
#include "support/driver/window_driver.h"
#include "support/registry/memory_registry_backend.h"
#include "support/wavein/scripted_wavein.h"

namespace sonabar {
namespace {

using namespace std::chrono_literals;
using vcl_test::Click;
using vcl_test::ModalOpen;
using vcl_test::Mouse;

// Runs `step` on the GUI thread once the event loop (or a nested one) is running.
void Soon(std::function<void()> step, std::chrono::milliseconds delay = 50ms) {
  vcl_test::After(static_cast<int>(delay.count()), std::move(step));
}

// Handles events until `done` holds; false when `limit` passes first.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
  return vcl_test::WaitFor(done, static_cast<int>(limit.count()));
}

class MeterFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vcl::Application->Initialize();
    vcl::Application->SetTitle("Sonabar");
    CreateMeterForms(forms, registry);
  }

  void Press(Mouse button) { Click(*forms.Form1, button, 10, 20); }

  // Runs `step` once the dialog a press opened is on the screen, where the user's input
  // reaches it.
  void WhenDialogShown(std::function<void()> step) {
    Soon([this, step = std::move(step)] {
      if (forms.Form2 == nullptr || !vcl_test::WaitExposed(*forms.Form2)) {
        ADD_FAILURE() << "the dialog did not open";
        if (forms.Form2 != nullptr) forms.Form2->Close();
        forms.Form1->Close();
        return;
      }
      step();
    });
  }

  // A buffer at half of full scale, handed back once the meter has queued its next one.
  void ReturnHalfScaleBuffer() {
    std::thread([this] {
      device.WaitForQueued(3, 5s);
      device.ReturnNextBuffer(std::vector<std::int16_t>(2 * 1100, 16384));
    }).detach();
  }

  ScriptedWaveIn device;
  MemoryRegistryBackend registry;
  MeterForms forms;
};

// The dialog is made on its first opening; until then the cycle reads the stored texts that
// its boxes would hold.
class MeterFormsWithStoredCalibrationTest : public MeterFormsTest {
 protected:
  void SetUp() override {
    MeterSettings stored;
    LoadSettings(stored, registry);
    stored.cal = "-18";
    SaveSettings(stored, registry, false, "");
    MeterFormsTest::SetUp();
  }
};

TEST_F(MeterFormsWithStoredCalibrationTest, TheStoredCalibrationActsBeforeTheDialogIsEverMade) {
  std::string reading;
  Soon([&] {
    ReturnHalfScaleBuffer();
    EXPECT_TRUE(WaitUntil([&] { return forms.Form1->Face.ReadingL.Caption() == "  12.0"; }));
    reading = forms.Form1->Face.ReadingL.Caption();
    forms.Form1->Close();
  });
  vcl::Application->Run();
  EXPECT_EQ(reading, "  12.0");
  EXPECT_EQ(forms.Form2, nullptr) << "the dialog waits until it is opened";
}

// A paint of the meter while the dialog is open puts the stored texts back into its boxes,
// over what was typed and not confirmed, and the meter reads the stored calibration again.
TEST_F(MeterFormsWithStoredCalibrationTest, APaintWithTheDialogOpenPutsBackTheStoredTexts) {
  std::string calibrationTyped, decayTyped, calibrationAfter, decayAfter, headroom;
  Soon([&] {
    WhenDialogShown([&] {
      for (auto [box, text] : {std::pair{&forms.Form2->Edit1, "-6"}, {&forms.Form2->Edit2, "9"}}) {
        vcl_test::TypeOver(*box, text);
      }
      calibrationTyped = forms.Form2->Edit1.Text();
      decayTyped = forms.Form2->Edit2.Text();
      forms.Form1->Invalidate();
      WaitUntil([&] { return forms.Form2->Edit1.Text() != "-6"; }, 5s);
      calibrationAfter = forms.Form2->Edit1.Text();
      decayAfter = forms.Form2->Edit2.Text();
      ReturnHalfScaleBuffer();
      WaitUntil([&] { return !forms.Form2->Label14.Caption().empty(); });
      headroom = forms.Form2->Label14.Caption();
      forms.Form2->Close();
      Soon([&] { forms.Form1->Close(); });
    });
    Press(Mouse::Right);
  });
  vcl::Application->Run();

  EXPECT_EQ(calibrationTyped, "-6");
  EXPECT_EQ(decayTyped, "9");
  EXPECT_EQ(calibrationAfter, "-18");
  EXPECT_EQ(decayAfter, "2");
  EXPECT_EQ(headroom, "18 dB") << "the next buffer reads the stored calibration";
}

TEST_F(MeterFormsTest, LeftPressDoesNotOpenTheDialogRightPressDoes) {
  bool dialogOpened = false;
  Soon([&] {
    Press(Mouse::Left);
    vcl_test::Wait(20);
    EXPECT_FALSE(ModalOpen());
    Soon([&] {
      dialogOpened = forms.Form2 != nullptr && ModalOpen();
      forms.Form2->Close();
      forms.Form1->Close();
    });
    Press(Mouse::Right);
  });
  vcl::Application->Run();
  EXPECT_TRUE(dialogOpened);
}

// With the dB scale stored, so that the unit label shows " dB" where a press can land.
class MeterFormsInDecibelsTest : public MeterFormsTest {
 protected:
  void SetUp() override {
    MeterSettings stored;
    LoadSettings(stored, registry);
    stored.dbScale = true;
    SaveSettings(stored, registry, false, "");
    MeterFormsTest::SetUp();
  }
};

// A right press that lands on one of the meter's controls is that control's: the dialog is
// neither opened nor even made.
TEST_F(MeterFormsInDecibelsTest, RightPressOnALabelAReadoutOrHoldLeavesTheDialogClosed) {
  // Should a press open the dialog after all, this closes it, so the test goes on to fail.
  auto rescuing = std::make_shared<bool>(true);
  vcl_test::Every(50, [this, rescuing] {
    if (*rescuing && ModalOpen()) forms.Form2->Close();
    return !*rescuing;
  });
  Soon([&] {
    const MeterDisplay& face = forms.Form1->Face;
    const struct {
      const char* what;
      const vcl::TControl& control;
    } presses[] = {
        {"a scale label", face.Label7},
        {"the unit label", face.Label12},
        {"the left readout", face.ReadingL},
        {"the right readout", face.ReadingR},
        {"Hold", face.Hold},
    };
    for (const auto& press : presses) {
      Click(press.control, Mouse::Right);
      vcl_test::Wait(20);
      EXPECT_EQ(forms.Form2, nullptr) << press.what;
    }
    EXPECT_FALSE(face.Hold.Down()) << "only the left button works Hold";
    *rescuing = false;
    forms.Form1->Close();
  });
  vcl::Application->Run();
}

// "OK" relabels the running meter's scale at once, before anything paints it again.
TEST_F(MeterFormsTest, OkWithDbSelectedRelabelsTheRunningMeter) {
  const MeterDisplay& face = forms.Form1->Face;
  std::vector<std::string> before, after;
  const auto captions = [&face] {
    return std::vector<std::string>{face.Label4.Caption(), face.Label10.Caption(),
                                    face.Label12.Caption()};
  };
  Soon([&] {
    before = captions();
    WhenDialogShown([&] {
      const vcl::TControl& dB = forms.Form2->RadioButton2;
      // The caption is on the left; the option's mark on the right.
      Click(dB, Mouse::Left, dB.Width() - 7, dB.Height() / 2);
      ASSERT_TRUE(forms.Form2->RadioButton2.Checked());
      Click(forms.Form2->Button1);
    });
    Press(Mouse::Right);
    after = captions();
    forms.Form1->Close();
  });
  vcl::Application->Run();

  EXPECT_EQ(before, (std::vector<std::string>{"  1", "  7", ""})) << "a first run: marks 1 to 7";
  EXPECT_EQ(after, (std::vector<std::string>{"-24", "  0", " dB"}));
}

TEST_F(MeterFormsTest, CalibrationTypedInTheOpenDialogActsAtTheNextBufferAndOkSavesIt) {
  std::string headroomWhileOpen;
  Soon([&] {
    WhenDialogShown([&] {
      vcl_test::TypeOver(forms.Form2->Edit1, "-18");
      ReturnHalfScaleBuffer();
      EXPECT_TRUE(WaitUntil([&] { return !forms.Form2->Label14.Caption().empty(); }));
      headroomWhileOpen = forms.Form2->Label14.Caption();
      Click(forms.Form2->Button1);
      Soon([&] { forms.Form1->Close(); });
    });
    Press(Mouse::Right);
  });
  vcl::Application->Run();

  EXPECT_EQ(headroomWhileOpen, "18 dB");
  MeterSettings saved;
  LoadSettings(saved, registry);
  EXPECT_EQ(saved.cal, "-18");
}

}  // namespace
}  // namespace sonabar
