// The program's two windows joined as the program joins them: a right-button press on the meter
// opens the settings dialog, whose boxes act on the meter while it is open.
#include "app/meter_forms.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/registry/memory_registry_backend.h"
#include "platform/vcl/qt/native.h"
#include "platform/vcl/tapplication.h"
#include "platform/wavein/scripted_wavein.h"
#include "settings/settings_store.h"

namespace sonabar {
namespace {

using namespace std::chrono_literals;

// Runs `step` on the GUI thread once the event loop (or a nested one) is running.
void Soon(std::function<void()> step, std::chrono::milliseconds delay = 50ms) {
  QTimer::singleShot(delay, qApp, std::move(step));
}

// Handles events until `done` holds; false when `limit` passes first.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

class MeterFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vcl::Application->Initialize();
    vcl::Application->SetTitle("Sonabar");
    CreateMeterForms(forms, registry);
  }

  void Press(Qt::MouseButton button) {
    QWidget* meter = vcl::NativeWidget(*forms.Form1);
    QTest::mouseClick(meter, button, {}, QPoint(10, 20));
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
    Soon([&] {
      for (auto [box, text] : {std::pair{&forms.Form2->Edit1, "-6"}, {&forms.Form2->Edit2, "9"}}) {
        auto* edit = qobject_cast<QLineEdit*>(vcl::NativeWidget(*box));
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, text);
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
    Press(Qt::RightButton);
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
    Press(Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    Soon([&] {
      dialogOpened = QApplication::activeModalWidget() == vcl::NativeWidget(*forms.Form2);
      forms.Form2->Close();
      forms.Form1->Close();
    });
    Press(Qt::RightButton);
  });
  vcl::Application->Run();
  EXPECT_TRUE(dialogOpened);
}

// A right press that lands on one of the meter's controls is that control's: the dialog is
// neither opened nor even made.
TEST_F(MeterFormsTest, RightPressOnALabelAReadoutOrHoldLeavesTheDialogClosed) {
  // Should a press open the dialog after all, this closes it, so the test goes on to fail.
  QTimer rescue;
  QObject::connect(&rescue, &QTimer::timeout, [this] {
    if (QApplication::activeModalWidget() != nullptr) forms.Form2->Close();
  });
  rescue.start(50);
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
      QTest::mouseClick(vcl::NativeWidget(press.control), Qt::RightButton);
      QApplication::processEvents();
      EXPECT_EQ(forms.Form2, nullptr) << press.what;
    }
    EXPECT_FALSE(face.Hold.Down()) << "only the left button works Hold";
    rescue.stop();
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
    Soon([&] {
      QWidget* dB = vcl::NativeWidget(forms.Form2->RadioButton2);
      // The caption is on the left; the option's mark on the right.
      QTest::mouseClick(dB, Qt::LeftButton, {}, QPoint(dB->width() - 7, dB->height() / 2));
      ASSERT_TRUE(forms.Form2->RadioButton2.Checked());
      QTest::mouseClick(vcl::NativeWidget(forms.Form2->Button1), Qt::LeftButton);
    });
    Press(Qt::RightButton);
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
    Soon([&] {
      auto* calibration = qobject_cast<QLineEdit*>(vcl::NativeWidget(forms.Form2->Edit1));
      ASSERT_NE(calibration, nullptr);
      calibration->selectAll();
      QTest::keyClicks(calibration, "-18");
      ReturnHalfScaleBuffer();
      EXPECT_TRUE(WaitUntil([&] { return !forms.Form2->Label14.Caption().empty(); }));
      headroomWhileOpen = forms.Form2->Label14.Caption();
      QTest::mouseClick(vcl::NativeWidget(forms.Form2->Button1), Qt::LeftButton);
      Soon([&] { forms.Form1->Close(); });
    });
    Press(Qt::RightButton);
  });
  vcl::Application->Run();

  EXPECT_EQ(headroomWhileOpen, "18 dB");
  MeterSettings saved;
  LoadSettings(saved, registry);
  EXPECT_EQ(saved.cal, "-18");
}

}  // namespace
}  // namespace sonabar
