// The settings dialog's calibration box, headroom label and decay box as the metering cycle
// reads and marks them on every buffer. The meter window is created before the dialog, so it
// gets this object first and the dialog attaches itself once it exists.
#pragma once

#include <string>

#include "metering/cycle_interfaces.h"

class TForm2;

class DialogCycleBoxes final : public sonabar::CycleBoxes {
 public:
  // The dialog whose boxes are read from now on.
  void Attach(TForm2* dialog) { dialog_ = dialog; }
  // A dialog going away lets go, unless another has been attached since.
  void Detach(const TForm2* dialog) {
    if (dialog_ == dialog) dialog_ = nullptr;
  }

  // Without a dialog: the boxes' starting texts, and marks go nowhere.
  std::string CalibrationText() override;
  void MarkCalibrationBox(bool convertible) override;
  void SetHeadroomCaption(const std::string& caption) override;
  std::string DecayText() override;
  void MarkDecayBox(bool convertible) override;

 private:
  TForm2* dialog_ = nullptr;
};
