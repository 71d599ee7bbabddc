// The live meter's drawing while the window shows no meter face yet: every operation is
// accepted and nothing is drawn; the Hold button is up.
#pragma once

#include "metering/cycle_interfaces.h"

namespace sonabar {

class QuietDisplay final : public CycleDisplay {
 public:
  bool HoldDown() override { return false; }
  void ShowReadings(double, double) override {}
  void LampOn() override {}
  void LampOff() override {}
  void SetPenStyleSolid() override {}
  void SetPenColour(TColor) override {}
  void DrawBar(int, int, TColor, TColor) override {}
  void MoveTo(int, int) override {}
  void LineTo(int, int) override {}
};

}  // namespace sonabar
