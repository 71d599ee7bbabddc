// The settings dialog's calibration box, headroom label and decay box as the metering cycle
// reads and marks them on every buffer. The dialog is made when the user first opens it, so
// the meter window gets this object first and the dialog attaches itself once it exists;
// until then the boxes hold the stored texts, and those are what the cycle reads.
#pragma once

#include <string>

#include "metering/cycle_interfaces.h"

namespace sonabar {

class TForm2;
struct MeterSettings;

class DialogCycleBoxes final : public sonabar::CycleBoxes {
 public:
  // The dialog whose boxes are read from now on.
  void Attach(TForm2* dialog) { dialog_ = dialog; }
  // A dialog going away lets go, unless another has been attached since.
  void Detach(const TForm2* dialog) {
    if (dialog_ == dialog) dialog_ = nullptr;
  }

  // The stored texts the boxes would hold while there is no dialog; without them the boxes'
  // designed starting texts.
  void UseStoredTexts(const MeterSettings* settings) { stored_ = settings; }

  // Without a dialog: the stored (or starting) texts, and marks go nowhere.
  std::string CalibrationText() override;
  void MarkCalibrationBox(bool convertible) override;
  void SetHeadroomCaption(const std::string& caption) override;
  std::string DecayText() override;
  void MarkDecayBox(bool convertible) override;

 private:
  TForm2* dialog_ = nullptr;
  const MeterSettings* stored_ = nullptr;
};

}  // namespace sonabar
