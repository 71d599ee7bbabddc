// The settings dialog and its lock, used as the user uses them: a right click on a stand-in
// meter window opens it, then clicks, typing and the close box, with the real store behind it
// on a memory registry and the real metering cycle reading its boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/application_icon.h"
#include "metering/metering_cycle.h"
#include "platform/vcl/decimal_separator.h"
#include "platform/vcl/tform.h"
#include "settings/dialog_cycle_boxes.h"
#include "settings/password_digest.h"
#include "settings/settings_dialog.h"
#include "settings/settings_store.h"
#include "support/registry/memory_registry_backend.h"
#include "vcl_fixture.h"

namespace sonabar {
namespace {

using vcl_test::Click;
using vcl_test::Every;
using vcl_test::Mouse;
using vcl_test::VclTest;

// The presets and the checks both use this key, so it has to be the one LoadSettings reads and the
// dialog writes.
const std::string kKey = "Software\\Halvane\\Sonabar";
constexpr int kMeterPressX = 60;
constexpr int kMeterPressY = 100;

// The meter window as far as the dialog meets it: its caption, its right-button press, and
// the stackings the dialog re-applies to it through the function the program hands it.
class StandInMeter : public vcl::TForm {
 public:
  StandInMeter() { SetCaption(" Sonabar"); }
  // The returned function holds a pointer to this window, so the meter has to outlive the dialog
  // that keeps the function.
  std::function<void(bool onTop)> Stacking() {
    return [this](bool onTop) {
      stackings.push_back(onTop);
      SetStayOnTop(onTop);
    };
  }
  std::vector<bool> stackings;
};

// One full-scale buffer at a time, for the real metering cycle.
class FullScaleBuffers : public sonabar::CycleBuffers {
 public:
  // Samples are stored low byte first, so the bytes 0x00 and 0x80 make 0x8000, or -32768. Both
  // channels get it, which puts the peak at full scale, and the expected level is then simply the
  // calibration with its sign turned round.
  FullScaleBuffers() {
    for (std::size_t i = 0; i < data_.size(); i += 2) {
      data_[i] = 0x00;
      data_[i + 1] = 0x80;  // -32768
    }
  }
  // The same data is handed out for any header value, so each run of the cycle sees an identical
  // buffer.
  const std::uint8_t* ReclaimBuffer(std::intptr_t) override { return data_.data(); }
  void ReleaseBuffer(std::intptr_t) override {}
  // With this answer and the empty queue steps around it, a cycle runs by itself with no capture
  // behind it.
  bool Closing() const override { return true; }
  void QueueBuffer() override {}
  void EndCapture() override {}

 private:
  // 4400 bytes are 1100 stereo frames of 16-bit samples.
  std::array<std::uint8_t, 4400> data_{};
};

// Discards what the cycle draws. The tests read the outcome from state_ and from the dialog's own
// boxes and labels instead.
class SilentDisplay : public sonabar::CycleDisplay {
 public:
  bool HoldDown() override { return false; }
  void ShowReadings(double, double) override {}
  void LampOn() override {}
  void LampOff() override {}
  void DrawBars(std::int32_t, std::int32_t) override {}
  void DrawMarker(sonabar::Channel, std::int32_t) override {}
};

// Gives std::nullopt for a name that is not in the registry, and does not tell a preset value from
// one the dialog wrote; WrittenNames tells those apart.
std::optional<RegistryValue> Stored(MemoryRegistryBackend& registry, const std::string& name) {
  return registry.ReadValue(kKey, name);
}

// Check boxes and options carry their caption on the left: click their mark, on the right.
void ClickMark(const vcl::TControl& control) {
  // Aims 7 pixels in from the right edge, at half height, so the click lands on the mark and not
  // on the caption.
  Click(control, Mouse::Left, control.Width() - 7, control.Height() / 2);
}

// Replaces the old text instead of adding to it: typing "-18" over "-6" has to leave "-18".
void Type(vcl::TEdit& box, const std::string& text) { vcl_test::TypeOver(box, text); }

// Holds one program run: registry, settings, meter and dialog. The dialog is modal, so the click
// that opens it does not return until it closes; a test therefore passes its actions to Open,
// which runs them from a timer inside the dialog's loop, and checks the outcome afterwards.
class SettingsDialogTest : public VclTest {
 protected:
  SettingsDialogTest() {
    App().SetTitle("Sonabar");
    // Looks dialog_ up at the moment of the press, so a test may replace the dialog without
    // setting the handler again.
    meter_.OnMouseDown = [this](vcl::TObject*, vcl::TMouseButton button, vcl::TShiftState, int,
                                int) {
      if (button == vcl::mbRight) dialog_->OpenSettings();
    };
    meter_.Show();
    EXPECT_TRUE(vcl_test::WaitExposed(meter_));
  }
  // The dialog has to go first. The members declared after dialog_, such as inputs_ and switched_,
  // would otherwise be destroyed before it, and its functions use them.
  ~SettingsDialogTest() override { dialog_.reset(); }

  // The program's start: settings from the store, then the dialog, hidden. The system offers
  // `inputs_`; the meter records `metered_` (by default the settings' input, connected).
  void Start() {
    // The old dialog refers to settings_, so it is removed before the settings are replaced. The
    // registry is left as it is, which makes a second call act as the next start of the program.
    dialog_.reset();
    // Back to the defaults first, so that nothing from the last run survives for a value the
    // registry does not hold.
    settings_ = MeterSettings{};
    LoadSettings(settings_, registry_);
    dialog_ = std::make_unique<TForm2>(SettingsDialogParts{
        .settings = settings_,
        .registry = registry_,
        .setScaleLabels = [this] { relabelled_.push_back(settings_.dbScale); },
        .liveBoxes = &boxes_,
        .applyMeterStacking = meter_.Stacking(),
        .iconPath = kApplicationIconPath,
        .listInputs = [this] { return inputs_; },
        .meteredInput =
            [this] {
              // Evaluated each time the dialog asks, so a test can change metered_ between two
              // openings without another Start.
              return metered_.value_or(MeteredInput{settings_.input, true});
            },
        .switchInput = [this](const std::string& input) { switched_.push_back(input); }});
  }

  // A right click on the meter opens the dialog; `whileOpen` acts in it and must end it.
  void Open(std::function<void()> whileOpen) {
    // Set up before the click below, which blocks while the dialog is open. The timer repeats
    // until the dialog is visible, runs the test's actions once and then stops by returning true.
    Every(10, [this, whileOpen = std::move(whileOpen)] {
      if (!dialog_->Visible()) return false;
      EXPECT_TRUE(vcl_test::WaitExposed(*dialog_));
      whileOpen();
      return true;
    });
    // Shared with the timer and not a plain local, because the timer may fire long after Open has
    // returned and its locals are gone.
    auto ended = std::make_shared<bool>(false);
    vcl_test::After(20000, [this, ended] {
      if (*ended) return;
      // Without this a dialog that never closes would hang the whole test program. The failure is
      // recorded and the dialog is cancelled, so the remaining tests can run.
      ADD_FAILURE() << "the dialog did not close";
      dialog_->SetModalResult(vcl::mrCancel);
    });
    // The press opens the dialog, whose loop runs until it closes.
    Click(meter_, Mouse::Right, kMeterPressX, kMeterPressY);
    *ended = true;
    EXPECT_FALSE(dialog_->Visible());
  }

  void PressOk() { Click(dialog_->Button1); }
  void CloseBox() { vcl_test::PressCloseBox(*dialog_); }

  // Picks `colour` (0x00BBGGRR) in the colour picker that a click on `swatch` opens; nothing
  // when cancelled.
  void PickColour(vcl::TPanel& swatch, std::optional<vcl::TColor> colour,
                  vcl::TColor* openedOn = nullptr) {
    // The handler has to be in place before the click on the swatch, because that click does not
    // return until the picker has closed.
    vcl_test::WhenModalOpens([colour, openedOn](vcl_test::ModalWindow& picker) {
      // Read before a colour is chosen, so it is the colour the picker opened on.
      if (openedOn != nullptr) *openedOn = picker.CurrentColour();
      if (colour) {
        picker.ChooseColour(*colour);
        picker.Accept();
      } else {
        picker.Reject();
      }
    });
    Click(swatch);
  }

  // Unticks the lock box with `typed` in the password box; whether the lock let go.
  bool TryUnlock(const std::string& typed) {
    Type(dialog_->passwordbox, typed);
    ClickMark(dialog_->LockSet);
    // The lock box itself tells the outcome: after a wrong password it is still ticked. The five
    // checks below hold the password box, its label, the panel, the setting and the typed text to
    // that outcome.
    const bool unlocked = !dialog_->LockSet.Checked();
    EXPECT_EQ(dialog_->passwordbox.Visible(), !unlocked);
    EXPECT_EQ(dialog_->Label15.Visible(), !unlocked);
    EXPECT_EQ(dialog_->Panel2.Enabled(), unlocked);
    EXPECT_EQ(settings_.Locked, !unlocked);
    EXPECT_EQ(dialog_->passwordbox.Text(), typed) << "the typed text stays";
    return unlocked;
  }

  void ExpectLockedDisplay() {
    EXPECT_TRUE(dialog_->LockSet.Checked());
    EXPECT_TRUE(dialog_->passwordbox.Visible());
    EXPECT_TRUE(dialog_->Label15.Visible());
    EXPECT_FALSE(dialog_->Panel2.Enabled());
  }

  // Runs one buffer through the real metering cycle. Calibration and decay come from boxes_, so
  // the dialog's texts take part, and the results stay in state_ for the checks.
  void RunBuffer() {
    const sonabar::CycleSettings cycleSettings;
    sonabar::RunMeteringCycle(0, state_, cycleSettings, buffers_, boxes_, display_);
  }

  MemoryRegistryBackend registry_;
  // The dialog works on this object by reference, so a test can see what it changed while it is
  // still open.
  MeterSettings settings_;
  DialogCycleBoxes boxes_;
  StandInMeter meter_;
  std::unique_ptr<TForm2> dialog_;
  std::vector<bool> relabelled_;  // dbScale at each relabelling
  // std::nullopt means that there is no sound system to ask; an empty list would mean that it
  // offers no inputs.
  std::optional<std::vector<WaveInput>> inputs_;
  std::optional<MeteredInput> metered_;
  std::vector<std::string> switched_;  // every input the meter was moved to
  sonabar::MeterState state_;
  FullScaleBuffers buffers_;
  SilentDisplay display_;
};

TEST_F(SettingsDialogTest, FirstOpeningShowsTheStoredSettingsAndTheIcon) {
  // Nearly every value differs from its default, so a control that ignored the store would show
  // it.
  registry_.Preset(kKey, "cal", MakeStringValue("-18"));
  registry_.Preset(kKey, "decay", MakeStringValue("5"));
  registry_.Preset(kKey, "amber", MakeDwordValue(0));
  registry_.Preset(kKey, "OnTop", MakeDwordValue(1));
  registry_.Preset(kKey, "PeakHold", MakeDwordValue(1));
  registry_.Preset(kKey, "dbScale", MakeDwordValue(1));
  registry_.Preset(kKey, "AColor", MakeDwordValue(0x0000FF));
  registry_.Preset(kKey, "BColor", MakeDwordValue(0xFF0000));
  Start();
  EXPECT_FALSE(dialog_->Visible()) << "created hidden";

  // Filled while the dialog is open and examined after it has closed.
  vcl_test::Picture shown;
  Open([&] {
    EXPECT_EQ(dialog_->Label1.Caption(), "Sonabar Version 1.0");
    EXPECT_EQ(dialog_->Edit1.Text(), "-18");
    EXPECT_EQ(dialog_->Edit2.Text(), "5");
    EXPECT_FALSE(dialog_->CheckBox1.Checked());
    EXPECT_TRUE(dialog_->CheckBox2.Checked());
    EXPECT_TRUE(dialog_->CheckBox3.Checked());
    EXPECT_TRUE(dialog_->RadioButton2.Checked());
    EXPECT_FALSE(dialog_->RadioButton1.Checked());
    EXPECT_EQ(dialog_->Abar.Color(), 0x0000FFu);
    EXPECT_EQ(dialog_->Bbar.Color(), 0xFF0000u);
    EXPECT_FALSE(dialog_->LockSet.Checked());
    EXPECT_FALSE(dialog_->passwordbox.Visible());
    EXPECT_TRUE(dialog_->Panel2.Enabled());
    EXPECT_EQ(dialog_->Caption(), "Sonabar");
    EXPECT_EQ(dialog_->ClientWidth(), 336);
    EXPECT_EQ(dialog_->ClientHeight(), 584) << "the designed 502, and the input and meter below";
    RunBuffer();  // the meter goes on while the dialog is open
    // The label shows the calibration with its sign turned round, so "-18" becomes "18 dB".
    EXPECT_EQ(dialog_->Label14.Caption(), "18 dB");
    shown = vcl_test::PictureOf(*dialog_);
    CloseBox();
  });

  // The icon sits unscaled at Image1's top left, inside Panel1.
  const vcl_test::Picture icon = vcl_test::PictureFile(kApplicationIconPath);
  ASSERT_EQ(icon.width, 32);
  ASSERT_EQ(icon.height, 32);
  // Panel1's offset plus Image1's offset within it: 8 + 24 = 32 across and 8 + 25 = 33 down.
  const int iconLeft = 8 + 24;
  const int iconTop = 8 + 25;
  // Two opposite corners and two inner points; a scaled or shifted icon would not match at all
  // four.
  for (const auto& [x, y] : {std::pair{0, 0}, {10, 20}, {9, 5}, {31, 31}}) {
    EXPECT_EQ(shown.Pixel(iconLeft + x, iconTop + y), icon.Pixel(x, y)) << x << "," << y;
  }
  UseApplicationIcon();
  EXPECT_EQ(vcl_test::ApplicationIconAt(32).Pixel(10, 20), icon.Pixel(10, 20))
      << "every window shows the same icon";
  // Offered in the sizes a desktop shows, each drawn for its size.
  const std::vector<int> iconSizes = vcl_test::ApplicationIconSizes();
  for (const int size : {16, 32, 48, 64, 256}) {
    EXPECT_NE(std::find(iconSizes.begin(), iconSizes.end(), size), iconSizes.end()) << size;
  }
  // The swatches show the stored colours (red, blue).
  EXPECT_EQ(shown.Pixel(7 + 148, 96 + 333), 0xFF0000u);
  // Pictures count red in the high byte, control colours in the low one, so the stored 0xFF0000
  // appears here as 0x0000FF, which is blue.
  EXPECT_EQ(shown.Pixel(7 + 164, 96 + 333), 0x0000FFu);
  // Shown for people reading the project: SONABAR_DIALOG_SCREENSHOT=<file.png>.
  if (const char* path = std::getenv("SONABAR_DIALOG_SCREENSHOT")) {
    EXPECT_TRUE(vcl_test::SavePicture(shown, path));
  }
  // Closed without "OK": nothing written, the stored stacking applied to the meter.
  EXPECT_TRUE(registry_.WrittenNames().empty());
  // The stored OnTop was 1, so the meter is told once to stay on top, even though the dialog was
  // merely closed.
  EXPECT_EQ(meter_.stackings, std::vector<bool>{true});
}

TEST_F(SettingsDialogTest, TabMovesThroughTheControlsInTheirOrder) {
  Start();
  std::vector<std::uintptr_t> order;
  Open([&] {
    vcl_test::GiveFocus(dialog_->LockSet);
    // A hidden control cannot take the focus, so the password box is shown for the walk and hidden
    // again before the dialog closes.
    dialog_->passwordbox.SetVisible(true);  // as while locked, to see its place in the order
    for (int i = 0; i < 10; ++i) {
      // Noted before the key is pressed, so the first entry is the lock box that was given the
      // focus.
      order.push_back(vcl_test::FocusedId());
      vcl_test::PressOnFocused(vcl_test::Key::Tab);
    }
    dialog_->passwordbox.SetVisible(false);
    CloseBox();
  });
  std::vector<std::uintptr_t> expected;
  // Ten controls for ten steps. RadioButton2 is missing because the option pair takes one stop, at
  // the chosen option, and dbScale is off by default.
  for (const vcl::TControl* control : std::initializer_list<const vcl::TControl*>{
           &dialog_->LockSet, &dialog_->passwordbox, &dialog_->Edit1, &dialog_->CheckBox1,
           &dialog_->CheckBox2, &dialog_->CheckBox3, &dialog_->Edit2, &dialog_->RadioButton1,
           &dialog_->Button1, &dialog_->ComboBox1}) {
    expected.push_back(vcl_test::ControlId(*control));
  }
  EXPECT_EQ(order, expected);
}

// A screen reader names every control the keyboard reaches: the boxes and swatches by their
// labels, the rest by their captions.
TEST_F(SettingsDialogTest, EveryControlTheKeyboardReachesHasItsName) {
  Start();
  Open([&] {
    // Goes beyond the stops of the Tab test: the second option, both swatches and the meter list
    // have to be named as well.
    const struct {
      const vcl::TControl& control;
      const char* name;
    } named[] = {
        {dialog_->LockSet, "LockSettings"},
        {dialog_->passwordbox, "Password to unlock"},
        {dialog_->Edit1, "Calibration: 0 dB reference, in dB"},
        {dialog_->CheckBox1, "Yellow Segment"},
        {dialog_->CheckBox2, "Always on top"},
        {dialog_->CheckBox3, "Peak Hold"},
        {dialog_->Edit2, "Decay Rate"},
        {dialog_->RadioButton1, "1 - 7"},
        {dialog_->RadioButton2, "dB"},
        {dialog_->Abar, "Left bar colour"},
        {dialog_->Bbar, "Right bar colour"},
        {dialog_->Button1, "OK"},
        {dialog_->ComboBox1, "Input"},
        {dialog_->ComboBox2, "Meter"},
    };
    for (const auto& [control, name] : named) {
      EXPECT_EQ(vcl_test::Spoken(control, vcl_test::Said::Name), name);
    }
    CloseBox();
  });
}

TEST_F(SettingsDialogTest, CloseBoxForgetsTheScaleChoiceAndAPickedColour) {
  Start();
  // The click on the dB option is a change only if the setting starts out false.
  ASSERT_FALSE(settings_.dbScale);
  Open([&] {
    EXPECT_TRUE(dialog_->RadioButton1.Checked());
    ClickMark(dialog_->RadioButton2);
    EXPECT_TRUE(dialog_->RadioButton2.Checked());
    PickColour(dialog_->Abar, vcl::TColor{0x563412});
    EXPECT_EQ(dialog_->Abar.Color(), 0x563412u);
    ClickMark(dialog_->CheckBox2);  // "Always on top" on, unconfirmed
    CloseBox();
  });
  EXPECT_FALSE(settings_.dbScale);
  EXPECT_EQ(settings_.Acolor, 0x00FF00u);
  EXPECT_FALSE(settings_.OnTop);
  EXPECT_TRUE(relabelled_.empty());
  EXPECT_TRUE(registry_.WrittenNames().empty());
  // One call with false although the box was ticked: what is applied comes from the settings, not
  // from the unconfirmed check box.
  EXPECT_EQ(meter_.stackings, std::vector<bool>{false}) << "the stored state applied again";

  // The same dialog object is opened again, so its controls must have been set back from the
  // settings and not left as they were.
  Open([&] {
    EXPECT_TRUE(dialog_->RadioButton1.Checked());
    EXPECT_FALSE(dialog_->RadioButton2.Checked());
    EXPECT_EQ(dialog_->Abar.Color(), 0x00FF00u);
    EXPECT_FALSE(dialog_->CheckBox2.Checked());
    CloseBox();
  });
}

TEST_F(SettingsDialogTest, OkCopiesRelabelsSavesAndAppliesTheStacking) {
  // Stored as on, so that the single click on CheckBox2 below turns it off.
  registry_.Preset(kKey, "OnTop", MakeDwordValue(1));
  Start();
  vcl::TColor pickerOpenedOn = 0;
  Open([&] {
    Type(dialog_->Edit1, "-12");
    Type(dialog_->Edit2, "7");
    ClickMark(dialog_->CheckBox1);  // yellow off
    ClickMark(dialog_->CheckBox2);  // always on top off
    ClickMark(dialog_->CheckBox3);  // peak hold on
    ClickMark(dialog_->RadioButton2);
    PickColour(dialog_->Abar, vcl::TColor{0x563412});
    // The picker opens on its own last colour; cancelled, the swatch keeps its colour.
    PickColour(dialog_->Bbar, std::nullopt, &pickerOpenedOn);
    PressOk();
  });
  // The first swatch's new colour, not the green of the swatch that was clicked: the picker
  // remembers its last choice from one swatch to the other.
  EXPECT_EQ(pickerOpenedOn, vcl::TColor{0x563412});
  EXPECT_EQ(settings_.cal, "-12");
  EXPECT_EQ(settings_.decay, "7");
  EXPECT_FALSE(settings_.amber);
  EXPECT_FALSE(settings_.OnTop);
  EXPECT_TRUE(settings_.PeakHold);
  EXPECT_TRUE(settings_.dbScale);
  EXPECT_EQ(settings_.Acolor, 0x563412u);
  EXPECT_EQ(settings_.Bcolor, 0x00FF00u);
  EXPECT_EQ(relabelled_, std::vector<bool>{true}) << "relabelled once, from the new dbScale";
  // OK writes the full set of values, including those nobody touched, such as Locked.
  EXPECT_EQ(registry_.WrittenNames().size(), 16u);
  EXPECT_EQ(Stored(registry_, "cal"), MakeStringValue("-12"));
  EXPECT_EQ(Stored(registry_, "AColor"), MakeDwordValue(0x563412));
  EXPECT_EQ(Stored(registry_, "Locked"), MakeDwordValue(0));
  EXPECT_EQ(meter_.stackings, std::vector<bool>{false}) << "an ordinary window at once";
}

TEST_F(SettingsDialogTest, RelabellingComesBeforeTheSave) {
  Start();
  // Replaces the dialog made by Start with one whose relabelling function does the checking. The
  // three input functions are left out, so OK also has to work without them.
  dialog_ = std::make_unique<TForm2>(SettingsDialogParts{
      .settings = settings_,
      .registry = registry_,
      .setScaleLabels =
          [this] {
            // Checked from inside the call: the new choice is already in the settings and nothing
            // has been written yet.
            EXPECT_TRUE(settings_.dbScale);
            EXPECT_TRUE(registry_.WrittenNames().empty());
            relabelled_.push_back(true);
          },
      .liveBoxes = &boxes_,
      .applyMeterStacking = meter_.Stacking(),
      .iconPath = kApplicationIconPath});
  Open([&] {
    ClickMark(dialog_->RadioButton2);
    PressOk();
  });
  EXPECT_EQ(relabelled_.size(), 1u);
  EXPECT_EQ(Stored(registry_, "dbScale"), MakeDwordValue(1));
}

TEST_F(SettingsDialogTest, TypedCalibrationAndDecayActAtTheNextBufferUntilTheCloseBox) {
  registry_.Preset(kKey, "cal", MakeStringValue("-6"));
  Start();
  Open([&] {
    RunBuffer();
    EXPECT_EQ(dialog_->Edit1.Color(), vcl::clWindow);
    EXPECT_EQ(dialog_->Label14.Caption(), "6 dB");
    // A full-scale buffer is at 0 dB, so a calibration of -6 gives 0 - (-6) = 6; with -18 it gives
    // 18.
    EXPECT_DOUBLE_EQ(state_.LevelL, 6.0);

    Type(dialog_->Edit1, "-18");
    RunBuffer();
    EXPECT_EQ(dialog_->Label14.Caption(), "18 dB");
    EXPECT_DOUBLE_EQ(state_.LevelL, 18.0);

    // Neither text is a number. Both boxes have to turn red, and the cycle has to go on with
    // fallback values instead of stopping.
    Type(dialog_->Edit1, "minus six");
    Type(dialog_->Edit2, "fast");
    RunBuffer();
    EXPECT_EQ(dialog_->Edit1.Color(), vcl::clRed);
    EXPECT_EQ(dialog_->Edit2.Color(), vcl::clRed);
    EXPECT_EQ(dialog_->Label14.Caption(), "18 dB") << "keeps its caption";
    EXPECT_DOUBLE_EQ(state_.LevelL, 0.0) << "as if calibrated to 0 dB";
    // The fallback decay, the same as the default text that Edit2 shows again after the close box.
    EXPECT_EQ(state_.DecayRate, 2);
    CloseBox();
  });
  EXPECT_EQ(dialog_->Edit1.Text(), "-6");
  EXPECT_EQ(dialog_->Edit2.Text(), "2");
  // The dialog is hidden now, but the cycle still reads its boxes. With the stored texts back in
  // them, the red has to go and the level returns to 6.
  RunBuffer();
  EXPECT_EQ(dialog_->Edit1.Color(), vcl::clWindow);
  EXPECT_EQ(dialog_->Edit2.Color(), vcl::clWindow);
  EXPECT_DOUBLE_EQ(state_.LevelL, 6.0);
  EXPECT_EQ(settings_.cal, "-6");
  EXPECT_TRUE(registry_.WrittenNames().empty());
}

// Escape, from a box being typed in or from a check box, leaves the dialog as its close box
// does: typing undone, nothing saved.
TEST_F(SettingsDialogTest, EscapeLeavesAsTheCloseBoxDoes) {
  registry_.Preset(kKey, "cal", MakeStringValue("-6"));
  Start();
  // The second round also shows that the first Escape left the stored texts in place, as both
  // rounds start from the same dialog.
  for (vcl::TControl* focused :
       std::initializer_list<vcl::TControl*>{&dialog_->Edit1, &dialog_->CheckBox2}) {
    Open([&] {
      Type(dialog_->Edit1, "-18");
      ClickMark(dialog_->CheckBox2);
      vcl_test::Press(*focused, vcl_test::Key::Escape);
    });
    EXPECT_EQ(dialog_->Edit1.Text(), "-6");
    EXPECT_EQ(settings_.cal, "-6");
    EXPECT_FALSE(settings_.OnTop);
  }
  EXPECT_TRUE(registry_.WrittenNames().empty());
  // One entry for each of the two closings, both with the stored state.
  EXPECT_EQ(meter_.stackings, (std::vector<bool>{false, false}));
}

// A calibration saved under a decimal comma, read where the separator is a point: shown and
// used as "-6.5", while the stored text stays as it was until "OK".
TEST_F(SettingsDialogTest, ACalibrationSavedUnderAnotherSeparatorIsShownInThisOne) {
  registry_.Preset(kKey, "cal", MakeStringValue("-6,5"));
  Start();
  // The rest makes sense only where the point is the separator, so another locale ends the test
  // here.
  ASSERT_EQ(vcl::DecimalSeparator(), '.');
  // A second set of boxes with no dialog attached, which has to take its text from the settings
  // and convert the separator itself.
  DialogCycleBoxes withoutDialog;
  withoutDialog.UseStoredTexts(&settings_);
  EXPECT_EQ(withoutDialog.CalibrationText(), "-6.5") << "before the dialog is made";
  Open([&] {
    EXPECT_EQ(dialog_->Edit1.Text(), "-6.5");
    RunBuffer();
    EXPECT_EQ(dialog_->Edit1.Color(), vcl::clWindow);
    EXPECT_DOUBLE_EQ(state_.LevelL, 6.5);
    CloseBox();
  });
  // Showing and using "-6.5" must not rewrite the setting, which keeps its comma.
  EXPECT_EQ(settings_.cal, "-6,5");
  EXPECT_TRUE(registry_.WrittenNames().empty());
}

TEST_F(SettingsDialogTest, OkWhileLockedSavesTheValuesUnchangedAndLocked) {
  registry_.Preset(kKey, "Locked", MakeDwordValue(1));
  registry_.Preset(kKey, "cal", MakeStringValue("-3"));
  Start();
  // A full copy, so that one comparison after OK covers every field of the settings.
  const MeterSettings before = settings_;
  Open([&] {
    ExpectLockedDisplay();
    // From here to the click on the swatch the test tries to change what the lock protects: a
    // check box, a text, an option and a colour. The OK button itself still has to work.
    ClickMark(dialog_->CheckBox1);
    vcl_test::Type(dialog_->Edit1, "9");
    ClickMark(dialog_->RadioButton2);
    // Fails the test if a picker appears, and closes it as well, since the click on the swatch
    // would otherwise not return.
    vcl_test::WhenModalOpens([](vcl_test::ModalWindow& picker) {
      ADD_FAILURE() << "the colour picker opened while locked";
      picker.Reject();
    });
    Click(dialog_->Abar);
    PressOk();
  });
  EXPECT_EQ(settings_, before);
  EXPECT_EQ(Stored(registry_, "cal"), MakeStringValue("-3"));
  EXPECT_EQ(Stored(registry_, "amber"), MakeDwordValue(1));
  EXPECT_EQ(Stored(registry_, "dbScale"), MakeDwordValue(0));
  EXPECT_EQ(Stored(registry_, "Locked"), MakeDwordValue(1));
  // An empty password is saved with the lock on; the next test shows that such a lock opens with
  // an empty box.
  EXPECT_EQ(Stored(registry_, "password"), MakeStringValue(""));
}

TEST_F(SettingsDialogTest, LockWithoutAPasswordIsReleasedByAnEmptyBox) {
  Start();
  Open([&] {
    ClickMark(dialog_->LockSet);
    ExpectLockedDisplay();
    // Ticking the box locks the settings straight away; OK is needed only to store it.
    EXPECT_TRUE(settings_.Locked) << "at once";
    PressOk();
  });
  EXPECT_EQ(Stored(registry_, "Locked"), MakeDwordValue(1));
  EXPECT_EQ(settings_.password, "");

  Open([&] {
    ExpectLockedDisplay();
    EXPECT_TRUE(TryUnlock(""));
    CloseBox();
  });
}

TEST_F(SettingsDialogTest, OnlyTheExactPasswordUnlocksAndItOutlivesTheUnlock) {
  Start();
  Open([&] {
    ClickMark(dialog_->LockSet);
    Type(dialog_->passwordbox, "Open Sesame");
    PressOk();
  });
  // The settings hold a digest and not the typed words, so the later checks compare digests to see
  // whether the password was changed.
  const std::string digest = settings_.password;
  EXPECT_TRUE(IsPasswordDigest(digest));
  EXPECT_EQ(Stored(registry_, "password"), MakeStringValue(digest));
  EXPECT_EQ(dialog_->passwordbox.Text(), "") << "emptied after OK";

  Open([&] {
    ExpectLockedDisplay();
    EXPECT_EQ(dialog_->passwordbox.Text(), "");
    // Near misses: different case, a trailing space and just the first word. Each has to leave the
    // lock closed.
    for (const char* wrong : {"open sesame", "Open Sesame ", "Open"}) {
      EXPECT_FALSE(TryUnlock(wrong)) << wrong;
    }
    EXPECT_TRUE(TryUnlock("Open Sesame"));
    PressOk();
  });
  EXPECT_EQ(Stored(registry_, "Locked"), MakeDwordValue(0));
  EXPECT_EQ(settings_.password, digest) << "unlocking keeps the password";

  // Locking again with another text in the box keeps the first password.
  Open([&] {
    // This text is typed before locking. A password is already stored by now, so OK must not
    // replace it, whereas the first one was taken while none was set.
    Type(dialog_->passwordbox, "Another");
    ClickMark(dialog_->LockSet);
    ExpectLockedDisplay();
    PressOk();
  });
  EXPECT_EQ(settings_.password, digest);
  EXPECT_EQ(Stored(registry_, "password"), MakeStringValue(digest));
  EXPECT_EQ(Stored(registry_, "Locked"), MakeDwordValue(1));
}

TEST_F(SettingsDialogTest, LockChangesWithoutOkLastOnlyForTheRun) {
  Start();
  Open([&] {
    ClickMark(dialog_->LockSet);
    CloseBox();
  });
  // The close box undoes the other edits but not the lock, which stays on in memory although
  // nothing was written.
  EXPECT_TRUE(settings_.Locked);
  Open([&] {
    ExpectLockedDisplay();
    CloseBox();
  });
  EXPECT_TRUE(registry_.WrittenNames().empty());
  // Reads the registry again, where the lock was not stored, so the settings come up unlocked.
  Start();  // the next start
  EXPECT_FALSE(settings_.Locked);

  // And the other way: unlocked without "OK" is locked again at the next start.
  registry_.Preset(kKey, "Locked", MakeDwordValue(1));
  Start();
  Open([&] {
    // No password was ever stored here, so an empty box opens the lock.
    EXPECT_TRUE(TryUnlock(""));
    CloseBox();
  });
  Open([&] {
    EXPECT_FALSE(dialog_->LockSet.Checked());
    EXPECT_TRUE(dialog_->Panel2.Enabled());
    CloseBox();
  });
  Start();
  Open([&] {
    ExpectLockedDisplay();
    CloseBox();
  });
}

TEST_F(SettingsDialogTest, ConfirmedSettingsAndLockComeBackAtTheNextStart) {
  Start();
  Open([&] {
    Type(dialog_->Edit1, "-20");
    ClickMark(dialog_->RadioButton2);
    PickColour(dialog_->Bbar, vcl::TColor{0xFF0000});
    ClickMark(dialog_->LockSet);
    Type(dialog_->passwordbox, "pw");
    PressOk();
  });

  // The registry is the only thing carried over, so whatever the dialog shows now came through the
  // store.
  Start();
  Open([&] {
    EXPECT_EQ(dialog_->Edit1.Text(), "-20");
    EXPECT_TRUE(dialog_->RadioButton2.Checked());
    EXPECT_EQ(dialog_->Bbar.Color(), 0xFF0000u);
    ExpectLockedDisplay();
    // The wrong case is tried first, which shows that the digest read back from the registry still
    // tells the two apart.
    EXPECT_FALSE(TryUnlock("PW"));
    EXPECT_TRUE(TryUnlock("pw"));
    CloseBox();
  });
}

TEST_F(SettingsDialogTest, AFailedSaveShowsTheErrorAndStopsTheRestOfOk) {
  struct Case {
    // Which write fails, counted from 1. The message names the value being written, so 1 stops at
    // the first value, while 13 and 14 stop after most have gone through.
    int failingWrite;
    std::string text;
  };
  const Case cases[] = {
      {1, "Failed to set data for 'cal'"},
      {13, "Failed to set data for 'password'"},
      {14, "Failed to set data for 'Locked'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Assigned in place, so the dialog left from the previous round still refers to a valid
    // registry until Start replaces it.
    registry_ = MemoryRegistryBackend{};
    meter_.stackings.clear();
    Start();
    std::string shownText;
    std::string shownTitle;
    Open([&] {
      Type(dialog_->Edit1, "-9");
      ClickMark(dialog_->CheckBox2);  // always on top
      ClickMark(dialog_->LockSet);
      Type(dialog_->passwordbox, "secret");
      registry_.FailWriteNumber(c.failingWrite);
      // Has to be set before PressOk, because the error box opens inside that click and holds it
      // until it is accepted.
      vcl_test::WhenModalOpens([&](vcl_test::ModalWindow& box) {
        shownText = box.Text();
        shownTitle = box.Caption();
        box.Accept();
      });
      PressOk();
    });
    EXPECT_EQ(shownText, c.text);
    EXPECT_EQ(shownTitle, "Sonabar");
    EXPECT_EQ(dialog_->passwordbox.Text(), "secret") << "not emptied";
    // Emptying the password box and applying the stacking come after the save, so a failed write
    // skips both. The settings were copied before it and keep the new values.
    EXPECT_TRUE(meter_.stackings.empty()) << "stacking not applied";
    EXPECT_EQ(settings_.cal, "-9") << "keeps the values taken from the dialog";
    EXPECT_TRUE(settings_.OnTop);
    EXPECT_TRUE(settings_.Locked);
  }
}

// The name is what the settings store and the meter is switched to; the description beside it is
// what the list shows.
const WaveInput kNullMonitor{"sonabar_null.monitor", "Monitor of Null Output", 1, true};
const WaveInput kOtherMonitor{"sonabar_other.monitor", "Monitor of Other", 2, false};

TEST_F(SettingsDialogTest, TheInputListOffersTheDefaultThenEveryInputAndMarksOneThatIsAway) {
  struct Case {
    const char* what;
    std::optional<std::vector<WaveInput>> inputs;
    // std::nullopt leaves the meter on the settings' input, which is the default one at a first
    // start.
    std::optional<MeteredInput> metered;
    std::vector<std::string> items;
    // Index into items of the entry the closed list has to show.
    int chosen;
  };
  const std::vector<Case> cases = {
      {"a first start",
       std::vector<WaveInput>{kNullMonitor, kOtherMonitor},
       std::nullopt,
       {"Default input", "Monitor of Null Output", "Monitor of Other"},
       0},
      {"a monitor metered",
       std::vector<WaveInput>{kNullMonitor, kOtherMonitor},
       MeteredInput{kOtherMonitor.name, true},
       {"Default input", "Monitor of Null Output", "Monitor of Other"},
       2},
      {"an input unplugged",
       std::vector<WaveInput>{kNullMonitor},
       MeteredInput{"usb_mic", false},
       {"Default input", "Monitor of Null Output", "usb_mic (not connected)"},
       2},
      {"listed again, not yet recorded",
       std::vector<WaveInput>{kNullMonitor},
       MeteredInput{kNullMonitor.name, false},
       {"Default input", "Monitor of Null Output (not connected)"},
       1},
      {"no sound system to ask", std::nullopt, std::nullopt, {"Default input"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both are set before Start and differ in each round, so the list has to be built anew from
    // what the system and the meter report.
    inputs_ = c.inputs;
    metered_ = c.metered;
    Start();
    Open([&] {
      EXPECT_EQ(vcl_test::ShownItems(dialog_->ComboBox1), c.items);
      EXPECT_EQ(dialog_->ComboBox1.ItemIndex(), c.chosen);
      EXPECT_EQ(vcl_test::ShownChoice(dialog_->ComboBox1), c.items[c.chosen]);
      CloseBox();
    });
    EXPECT_TRUE(switched_.empty()) << "the close box keeps the input";
  }
}

TEST_F(SettingsDialogTest, OkWithAnotherInputMovesTheMeterAndStoresItsName) {
  inputs_ = std::vector<WaveInput>{kNullMonitor, kOtherMonitor};
  Start();
  Open([&] {
    vcl_test::GiveFocus(dialog_->ComboBox1);
    // Two steps down from the default at index 0 reach index 2, the second monitor.
    vcl_test::PressOnFocused(vcl_test::Key::Down);
    vcl_test::PressOnFocused(vcl_test::Key::Down);
    EXPECT_EQ(dialog_->ComboBox1.Text(), "Monitor of Other");
    EXPECT_TRUE(switched_.empty()) << "nothing moves before OK";
    PressOk();
  });
  // The meter is moved by the input's name, although the list shows its description.
  EXPECT_EQ(switched_, std::vector<std::string>{kOtherMonitor.name});
  EXPECT_EQ(Stored(registry_, "input"), MakeStringValue(kOtherMonitor.name));

  // Back to the default input, by mouse.
  metered_ = MeteredInput{kOtherMonitor.name, true};
  Open([&] {
    vcl_test::ChooseByMouse(dialog_->ComboBox1, 0);
    PressOk();
  });
  EXPECT_EQ(switched_, (std::vector<std::string>{kOtherMonitor.name, ""}));
  EXPECT_EQ(Stored(registry_, "input"), MakeStringValue(""));
}

// An input given on the command line is metered for the run only: "OK" with the list left
// alone keeps the settings' input and moves nothing.
TEST_F(SettingsDialogTest, OkWithTheInputLeftAloneKeepsTheStoredOne) {
  registry_.Preset(kKey, "input", MakeStringValue(kNullMonitor.name));
  inputs_ = std::vector<WaveInput>{kNullMonitor, kOtherMonitor};
  // The metered input differs from the stored one, so the list opens on an entry the settings do
  // not hold. OK must not mistake it for a choice.
  metered_ = MeteredInput{kOtherMonitor.name, true};
  Start();
  Open([&] { PressOk(); });
  EXPECT_TRUE(switched_.empty());
  EXPECT_EQ(Stored(registry_, "input"), MakeStringValue(kNullMonitor.name));
}

TEST_F(SettingsDialogTest, TheLockKeepsTheInputTooUntilUnlocked) {
  registry_.Preset(kKey, "Locked", MakeDwordValue(1));
  inputs_ = std::vector<WaveInput>{kNullMonitor, kOtherMonitor};
  Start();
  Open([&] {
    EXPECT_FALSE(dialog_->Panel3.Enabled());
    // Tried while Panel3 is disabled: the list has to stay on index 0 and may be used again once
    // the lock is open.
    vcl_test::ChooseByMouse(dialog_->ComboBox1, 2);
    EXPECT_EQ(dialog_->ComboBox1.ItemIndex(), 0) << "a locked list refuses the mouse";
    EXPECT_TRUE(TryUnlock(""));
    EXPECT_TRUE(dialog_->Panel3.Enabled());
    CloseBox();
  });
}

// The way of measuring: its four choices by name; "OK" keeps the one chosen, the close box
// forgets it; while the bars follow a programme meter's needle the decay box does not apply.
TEST_F(SettingsDialogTest, TheMeterListOffersFourWaysAndANeedleSetsTheDecayAside) {
  Start();
  Open([&] {
    EXPECT_EQ(vcl_test::ShownItems(dialog_->ComboBox2),
              (std::vector<std::string>{"Sample peak", "True peak", "PPM Type I (DIN/Nordic)",
                                        "PPM Type II (BBC/EBU)"}));
    EXPECT_EQ(dialog_->ComboBox2.ItemIndex(), 0);
    EXPECT_EQ(vcl_test::Spoken(dialog_->ComboBox2, vcl_test::Said::Value), "Sample peak");
    vcl_test::GiveFocus(dialog_->ComboBox2);
    // One step down from "Sample peak" at index 0, made by keyboard; the next choice is made by
    // mouse, so both ways have to update the decay box.
    vcl_test::PressOnFocused(vcl_test::Key::Down);
    EXPECT_EQ(dialog_->ComboBox2.Text(), "True peak");
    EXPECT_TRUE(dialog_->Edit2.Enabled()) << "true peaks fall by the decay rate";
    vcl_test::ChooseByMouse(dialog_->ComboBox2, 3);
    EXPECT_FALSE(dialog_->Edit2.Enabled()) << "a needle's own fall replaces the decay";
    CloseBox();
  });
  EXPECT_EQ(settings_.mode, 0);
  // The close box leaves no value at all, rather than writing the default 0.
  EXPECT_FALSE(Stored(registry_, "mode").has_value());

  // The dialog opens on mode 0 in the first round and on mode 1 in the second, and both leave the
  // decay box usable. The round that stores 2 prepares the check below.
  for (const int mode : {1, 2}) {
    Open([&] {
      EXPECT_TRUE(dialog_->Edit2.Enabled()) << "sample and true peaks fall by the decay rate";
      vcl_test::ChooseByMouse(dialog_->ComboBox2, mode);
      PressOk();
    });
    EXPECT_EQ(settings_.mode, mode);
    EXPECT_EQ(Stored(registry_, "mode"), MakeDwordValue(static_cast<DWORD>(mode)));
  }
  // The stored mode 2 is a needle, so the decay box has to be disabled as soon as the dialog
  // opens, without a new choice in the list.
  Open([&] {
    EXPECT_EQ(dialog_->ComboBox2.ItemIndex(), 2);
    EXPECT_FALSE(dialog_->Edit2.Enabled());
    CloseBox();
  });
}

}  // namespace
}  // namespace sonabar
