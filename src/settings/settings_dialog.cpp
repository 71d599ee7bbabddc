#include "settings/settings_dialog.h"

#include <exception>
#include <iterator>
#include <string>
#include <vector>

#include "metering/meter_mode.h"
#include "metering/number_text.h"
#include "platform/vcl/accessibility.h"
#include "platform/vcl/decimal_separator.h"
#include "platform/vcl/tapplication.h"
#include "settings/dialog_cycle_boxes.h"
#include "settings/password_digest.h"
#include "settings/settings_store.h"

namespace sonabar {

namespace {

using vcl::TFont;

constexpr const char* kVersionLine = "Sonabar Version 1.0";
constexpr char kPasswordMask = '*';

// The ways of measuring, in the order of their numbers in the settings.
constexpr const char* kMeterModes[] = {"Sample peak", "True peak", "PPM Type I (DIN/Nordic)",
                                       "PPM Type II (BBC/EBU)"};

// Slow work (the password's digest) on a thread of its own while the meter keeps measuring.
void RunAside(const std::function<void()>& work) { vcl::Application->RunInBackground(work); }

void UseFont(TFont& font, const char* name, int height, vcl::TFontStyles style = 0) {
  font.SetName(name);
  font.SetHeight(height);
  font.SetStyle(style);
}

// 10 pt: the larger of the dialog's two sizes.
void UseTenPoint(vcl::TControl& control) { UseFont(*control.Font(), "MS Sans Serif", 13); }

void PlaceLabel(vcl::TLabel& label, int left, int top, int width, int height,
                const std::string& caption) {
  label.SetBounds(left, top, width, height);
  label.SetCaption(caption);
}

// Check boxes and options with the caption left of the mark.
template <class Option>
void PlaceLeftCaptioned(Option& option, int left, int top, int width, int height,
                        const std::string& caption) {
  option.SetBounds(left, top, width, height);
  option.SetCaption(caption);
  option.SetAlignment(vcl::taLeftJustify);
}

void PlaceSwatch(vcl::TPanel& swatch, int left, int top) {
  swatch.SetBounds(left, top, 9, 40);
  swatch.SetBevelOuter(vcl::bvLowered);
  swatch.SetBevelInner(vcl::bvNone);
  swatch.SetColor(vcl::clGreen);
}

}  // namespace

TForm2::TForm2(SettingsDialogParts parts) : parts_(std::move(parts)) {
  LayOut();
  Button1.OnClick = [this](vcl::TObject* sender) { Button1Click(sender); };
  Abar.OnClick = [this](vcl::TObject* sender) { AbarClick(sender); };
  Bbar.OnClick = [this](vcl::TObject* sender) { BbarClick(sender); };
  LockSet.OnClick = [this](vcl::TObject* sender) { LockSetClick(sender); };
  if (parts_.liveBoxes != nullptr) parts_.liveBoxes->Attach(this);
}

TForm2::~TForm2() {
  if (parts_.liveBoxes != nullptr) parts_.liveBoxes->Detach(this);
}

void TForm2::LayOut() {
  SetCaption("Sonabar");
  SetBorderStyle(vcl::bsDialog);
  SetClientWidth(336);
  SetClientHeight(584);
  SetColor(vcl::clBtnFace);
  SetPosition(vcl::poScreenCenter);

  Panel1.SetBounds(8, 8, 321, 81);
  Panel1.SetBevelOuter(vcl::bvRaised);
  Panel1.SetBevelInner(vcl::bvLowered);
  Panel1.SetColor(vcl::clMenu);
  Image1.SetBounds(24, 25, 41, 40);
  // Built into the program, so a missing picture is a build fault and not the user's.
  Image1.LoadFromFile(parts_.iconPath);
  PlaceLabel(Label1, 111, 13, 57, 19, kVersionLine);
  UseFont(*Label1.Font(), "Arial", 16, vcl::fsBold);
  PlaceLabel(Label2, 109, 36, 97, 16, "Peak programme meter");
  UseFont(*Label2.Font(), "Arial", 13);
#if defined(_WIN32)
  PlaceLabel(Label3, 108, 57, 173, 16, "for the Windows desktop");
#else
  PlaceLabel(Label3, 108, 57, 173, 16, "for the Linux desktop");
#endif
  UseFont(*Label3.Font(), "Arial", 13);

  PlaceLeftCaptioned(LockSet, 8, 472, 89, 17, "LockSettings");
  passwordbox.SetBounds(208, 470, 49, 21);
  passwordbox.SetPasswordChar(kPasswordMask);
  passwordbox.SetVisible(false);
  PlaceLabel(Label15, 112, 474, 93, 13, "Password to unlock");
  Label15.SetVisible(false);

  Panel2.SetBounds(7, 96, 321, 361);
  Panel2.SetBevelOuter(vcl::bvRaised);
  Panel2.SetBevelInner(vcl::bvLowered);

  PlaceLabel(Label9, 12, 11, 67, 16, "Calibration:");
  UseTenPoint(Label9);
  PlaceLabel(Label5, 12, 30, 104, 16, " 0 dB reference = ");
  UseFont(*Label5.Font(), "Arial", 13);
  Edit1.SetBounds(196, 26, 36, 24);
  Edit1.SetText(" 0");
  UseTenPoint(Edit1);
  PlaceLabel(Label7, 242, 30, 13, 13, "dB");
  PlaceLabel(Label13, 192, 56, 78, 16, "Headroom = ");
  UseTenPoint(Label13);
  PlaceLabel(Label14, 275, 56, 25, 16, "");
  UseFont(*Label14.Font(), "MS Sans Serif", 13, vcl::fsBold);
  PlaceLabel(Label6, 14, 59, 163, 13, "with reference to Full Scale Digital ");

  PlaceLabel(Label10, 12, 84, 72, 16, "Decay Rate");
  UseTenPoint(Label10);
  Edit2.SetBounds(196, 88, 36, 24);
  Edit2.SetText(" 2");
  UseTenPoint(Edit2);
  PlaceLabel(Label11, 16, 104, 111, 13, "( arbitary value, 1 - 10)  ");

  GroupBox2.SetBounds(20, 137, 145, 49);
  GroupBox2.SetCaption("  Scale  ");
  UseTenPoint(GroupBox2);
  PlaceLeftCaptioned(RadioButton1, 16, 24, 49, 17, "1 - 7");
  PlaceLeftCaptioned(RadioButton2, 80, 24, 49, 17, "dB");
  UseTenPoint(RadioButton1);
  UseTenPoint(RadioButton2);
  RadioButton1.SetChecked(true);

  PlaceLeftCaptioned(CheckBox1, 25, 202, 133, 17, "Yellow Segment");
  PlaceLeftCaptioned(CheckBox2, 25, 226, 133, 16, "Always on top");
  PlaceLeftCaptioned(CheckBox3, 25, 253, 133, 17, "Peak Hold");
  for (vcl::TCheckBox* box : {&CheckBox1, &CheckBox2, &CheckBox3}) UseTenPoint(*box);
  PlaceLabel(Label8, 25, 273, 123, 13, "( Click on display to reset )");

  PlaceLabel(Label4, 16, 313, 86, 16, "Display colour");
  UseTenPoint(Label4);
  PlaceSwatch(Abar, 144, 313);
  PlaceSwatch(Bbar, 160, 313);
  PlaceLabel(Label12, 16, 340, 95, 13, "( click bar to adjust )");

  Button1.SetBounds(265, 472, 64, 25);
  Button1.SetCaption("OK");

  Panel3.SetBounds(7, 504, 321, 73);
  Panel3.SetBevelOuter(vcl::bvRaised);
  Panel3.SetBevelInner(vcl::bvLowered);
  PlaceLabel(Label16, 12, 12, 40, 16, "Input");
  UseTenPoint(Label16);
  ComboBox1.SetBounds(60, 8, 249, 24);
  UseTenPoint(ComboBox1);
  PlaceLabel(Label17, 12, 44, 40, 16, "Meter");
  UseTenPoint(Label17);
  ComboBox2.SetBounds(60, 40, 249, 24);
  UseTenPoint(ComboBox2);
  ComboBox2.SetItems(std::vector<std::string>(std::begin(kMeterModes), std::end(kMeterModes)));
  ComboBox2.OnChange = [this](vcl::TObject*) { ShowDecayFor(ComboBox2.ItemIndex()); };

  // The boxes' captions are labels beside them; a screen reader says these names instead.
  vcl::SetAccessibleName(Edit1, "Calibration: 0 dB reference, in dB");
  vcl::SetAccessibleName(Edit2, "Decay Rate");
  vcl::SetAccessibleName(passwordbox, "Password to unlock");
  vcl::SetAccessibleName(Abar, "Left bar colour");
  vcl::SetAccessibleName(Bbar, "Right bar colour");
  vcl::SetAccessibleName(ComboBox1, "Input");
  vcl::SetAccessibleName(ComboBox2, "Meter");
}

void TForm2::OpenSettings() {
  FillFromSettings();
  if (ShowModal() == vcl::mrOk) {
    if (!ConfirmSettings()) return;
  } else {
    // Back to the stored calibration and decay at the next buffer.
    WriteStoredTexts();
    ShowDecayFor(parts_.settings.mode);
  }
  ApplyStayOnTop();
}

void TForm2::WriteStoredTexts() {
  // A calibration saved under another locale's separator, in this one's notation.
  Edit1.SetText(sonabar::InLocalNotation(parts_.settings.cal, vcl::DecimalSeparator()));
  Edit2.SetText(parts_.settings.decay);
}

void TForm2::FillFromSettings() {
  const MeterSettings& settings = parts_.settings;
  Label1.SetCaption(kVersionLine);
  WriteStoredTexts();
  CheckBox1.SetChecked(settings.amber);
  CheckBox2.SetChecked(settings.OnTop);
  CheckBox3.SetChecked(settings.PeakHold);
  if (settings.dbScale) {
    RadioButton2.SetChecked(true);
  } else {
    UseTenPoint(RadioButton1);
    UseTenPoint(RadioButton2);
    RadioButton1.SetChecked(true);
  }
  Abar.SetColor(settings.Acolor);
  Bbar.SetColor(settings.Bcolor);
  const MeteredInput metered =
      parts_.meteredInput ? parts_.meteredInput() : MeteredInput{settings.input, true};
  inputChoices_ = MakeInputChoices(parts_.listInputs ? parts_.listInputs() : std::nullopt,
                                   metered.name, metered.connected);
  ComboBox1.SetItems(inputChoices_.items);
  ComboBox1.SetItemIndex(inputChoices_.metered);
  ComboBox2.SetItemIndex(static_cast<int>(MeterModeFrom(settings.mode)));
  ShowDecayFor(settings.mode);
  // Unlocked needs nothing: the lock controls already show it whenever Locked is false.
  if (settings.Locked) {
    LockSet.SetChecked(true);
    ShowLocked();
  }
}

void TForm2::ShowLocked() {
  passwordbox.SetVisible(true);
  Label15.SetVisible(true);
  Panel2.SetEnabled(false);
  Panel3.SetEnabled(false);
}

bool TForm2::ConfirmSettings() {
  MeterSettings& settings = parts_.settings;
  settings.cal = Edit1.Text();
  settings.decay = Edit2.Text();
  settings.amber = CheckBox1.Checked();
  settings.OnTop = CheckBox2.Checked();
  settings.PeakHold = CheckBox3.Checked();
  settings.dbScale = RadioButton2.Checked();
  settings.Acolor = Abar.Color();
  settings.Bcolor = Bbar.Color();
  // Left as it was, the choice keeps the settings' input, also when this run meters
  // another one given on the command line.
  const int chosen = ComboBox1.ItemIndex();
  if (chosen >= 0 && chosen != inputChoices_.metered) {
    settings.input = inputChoices_.names[static_cast<std::size_t>(chosen)];
    if (parts_.switchInput) parts_.switchInput(settings.input);
  }
  settings.mode = static_cast<std::int32_t>(MeterModeFrom(ComboBox2.ItemIndex()));
  if (parts_.setScaleLabels) parts_.setScaleLabels();
  try {
    // The digest and the file's sync take long enough to be heard: the meter goes on
    // meanwhile.
    const bool lockState = LockSet.Checked();
    const std::string newPassword = passwordbox.Text();
    RunAside([&] { SaveSettings(settings, parts_.registry, lockState, newPassword); });
  } catch (const std::exception& error) {
    // The store's messages name values, never the password typed.
    vcl::Application->ShowException(error);
    return false;
  }
  passwordbox.SetText("");
  return true;
}

void TForm2::ShowDecayFor(int mode) {
  const bool needle = FollowsANeedle(MeterModeFrom(mode));
  Edit2.SetEnabled(!needle);
  Label10.SetEnabled(!needle);
  Label11.SetEnabled(!needle);
}

void TForm2::ApplyStayOnTop() {
  if (parts_.applyMeterStacking) parts_.applyMeterStacking(parts_.settings.OnTop);
}

void TForm2::Button1Click(vcl::TObject*) { SetModalResult(vcl::mrOk); }

void TForm2::AbarClick(vcl::TObject*) { PickColour(Abar); }

void TForm2::BbarClick(vcl::TObject*) { PickColour(Bbar); }

void TForm2::PickColour(vcl::TPanel& swatch) {
  // The picker opens on its own last colour, shared by both swatches, not on the swatch's.
  if (ColorDialog1.Execute()) swatch.SetColor(ColorDialog1.Color());
}

void TForm2::LockSetClick(vcl::TObject*) {
  MeterSettings& settings = parts_.settings;
  if (LockSet.Checked()) {
    settings.Locked = true;
    ShowLocked();
    return;
  }
  // The only place the slow digest comparison runs: the user asked to unlock. It runs aside,
  // so the meter keeps measuring, and the dialog takes no input until it has the answer.
  bool matches = false;
  const MeterSettings stored = settings;
  const std::string typed = passwordbox.Text();
  RunAside([&] { matches = PasswordMatches(stored, typed); });
  if (!matches) {
    // Runs this handler again, nested, which keeps the locked state.
    LockSet.SetChecked(true);
    return;
  }
  settings.Locked = false;
  passwordbox.SetVisible(false);
  Label15.SetVisible(false);
  Panel2.SetEnabled(true);
  Panel3.SetEnabled(true);
}

}  // namespace sonabar
