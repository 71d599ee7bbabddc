// The settings dialog: calibration, decay, yellow zone, always on top, peak hold, scale
// labelling, the two bar colours, the settings lock, the input metered and the way of measuring.
// One dialog serves the whole run; it is filled from MeterSettings at each opening, and only "OK"
// copies it back and saves.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry/registry_backend.h"
#include "platform/vcl/tbutton.h"
#include "platform/vcl/tcheckbox.h"
#include "platform/vcl/tcolordialog.h"
#include "platform/vcl/tcombobox.h"
#include "platform/vcl/tedit.h"
#include "platform/vcl/tform.h"
#include "platform/vcl/tgroupbox.h"
#include "platform/vcl/timage.h"
#include "platform/vcl/tlabel.h"
#include "platform/vcl/tpanel.h"
#include "platform/vcl/tradiobutton.h"
#include "platform/wavein/wave_inputs.h"
#include "settings/input_choices.h"
#include "settings/meter_settings.h"

namespace sonabar {

class DialogCycleBoxes;

// The input the meter records now, or waits for while it is away.
struct MeteredInput {
  std::string name;  // empty for the system's default input
  bool connected = true;
};

// What the dialog works with besides its own controls.
struct SettingsDialogParts {
  // The meter's settings, which live for the whole run.
  MeterSettings& settings;
  RegistryBackend& registry;
  // Relabels the meter's scale from settings.dbScale; run on "OK" before the save.
  std::function<void()> setScaleLabels;
  // When given, the metering cycle reads this dialog's boxes through it while the dialog
  // exists.
  DialogCycleBoxes* liveBoxes = nullptr;
  // Re-applies the meter window's stacking: above other windows, or normally.
  std::function<void(bool onTop)> applyMeterStacking;
  // The program's icon, which the dialog shows beside its name and version.
  std::string iconPath;
  // The inputs the system offers, asked at each opening (none given: only the default).
  std::function<std::optional<std::vector<WaveInput>>()> listInputs = {};
  // The input metered now (none given: the one in the settings, connected).
  std::function<MeteredInput()> meteredInput = {};
  // Moves the meter to another input; run on "OK" when another one was chosen.
  std::function<void(const std::string& input)> switchInput = {};
};

class TForm2 : public vcl::TForm {
 public:
  explicit TForm2(SettingsDialogParts parts);
  ~TForm2() override;

  // The meter window's right-button press: fills the dialog from the settings, shows it
  // modally, then confirms or restores, and re-applies the meter window's stacking. A failed
  // save is shown in the application's error box and ends the confirmation there.
  void OpenSettings();

  // The stored calibration and decay texts back into Edit1 and Edit2, as the meter face's
  // paint and a close without "OK" do.
  void WriteStoredTexts();

  void Button1Click(vcl::TObject* Sender);
  void AbarClick(vcl::TObject* Sender);
  void BbarClick(vcl::TObject* Sender);
  void LockSetClick(vcl::TObject* Sender);

  // Declared in tab order: the focus moves through them as they are created.
  vcl::TPanel Panel1{this};
  vcl::TImage Image1{&Panel1};
  vcl::TLabel Label1{&Panel1};
  vcl::TLabel Label2{&Panel1};
  vcl::TLabel Label3{&Panel1};

  vcl::TCheckBox LockSet{this};
  vcl::TEdit passwordbox{this};
  vcl::TLabel Label15{this};

  vcl::TPanel Panel2{this};
  vcl::TLabel Label9{&Panel2};
  vcl::TLabel Label5{&Panel2};
  vcl::TEdit Edit1{&Panel2};
  vcl::TLabel Label7{&Panel2};
  vcl::TLabel Label13{&Panel2};
  vcl::TLabel Label14{&Panel2};
  vcl::TLabel Label6{&Panel2};
  vcl::TCheckBox CheckBox1{&Panel2};
  vcl::TCheckBox CheckBox2{&Panel2};
  vcl::TCheckBox CheckBox3{&Panel2};
  vcl::TLabel Label8{&Panel2};
  vcl::TLabel Label10{&Panel2};
  vcl::TEdit Edit2{&Panel2};
  vcl::TLabel Label11{&Panel2};
  vcl::TGroupBox GroupBox2{&Panel2};
  vcl::TRadioButton RadioButton1{&GroupBox2};
  vcl::TRadioButton RadioButton2{&GroupBox2};
  vcl::TLabel Label4{&Panel2};
  vcl::TPanel Abar{&Panel2};
  vcl::TPanel Bbar{&Panel2};
  vcl::TLabel Label12{&Panel2};

  vcl::TButton Button1{this};

  // Below the controls above, which keep their places: the input metered and the way of
  // measuring it.
  vcl::TPanel Panel3{this};
  vcl::TLabel Label16{&Panel3};
  vcl::TComboBox ComboBox1{&Panel3};
  vcl::TLabel Label17{&Panel3};
  vcl::TComboBox ComboBox2{&Panel3};

  vcl::TColorDialog ColorDialog1;

 private:
  void LayOut();
  void FillFromSettings();
  void ShowLocked();
  // "OK": copy, relabel, save, empty the password box. False when the save failed.
  bool ConfirmSettings();
  void ApplyStayOnTop();
  // The decay rate does not apply while the bars follow a programme meter's needle.
  void ShowDecayFor(int mode);
  void PickColour(vcl::TPanel& swatch);

  SettingsDialogParts parts_;
  // What ComboBox1 was filled with at this opening.
  InputChoices inputChoices_;
};

}  // namespace sonabar
