// The calibration and decay boxes as the metering cycle reads them, kept as plain texts, for
// tests of the meter window without its settings dialog.
#pragma once

#include <string>

#include "metering/cycle_interfaces.h"

namespace sonabar {

class PlainBoxes final : public CycleBoxes {
 public:
  std::string CalibrationText() override { return calibration; }
  void MarkCalibrationBox(bool convertible) override { calibrationValid = convertible; }
  void SetHeadroomCaption(const std::string& caption) override { headroom = caption; }
  std::string DecayText() override { return decay; }
  void MarkDecayBox(bool convertible) override { decayValid = convertible; }

  // The texts the boxes hold before the first paint writes the stored ones.
  std::string calibration = " 0";
  std::string decay = " 2";
  bool calibrationValid = true;
  bool decayValid = true;
  std::string headroom;
};

}  // namespace sonabar
