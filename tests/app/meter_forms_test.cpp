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
#include <thread>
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
