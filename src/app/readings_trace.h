// A display that passes everything on and, for end-to-end tests, also prints each pair of
// readouts to standard error when SONABAR_TRACE_READINGS is set. Nothing is printed otherwise.
// Set to "times", each line also gives when it was written, in milliseconds of a steady
// clock ("readings [  -6.0] [  -6.0] t=1234.5"), for measuring the gaps between readings.
// A chosen input that goes away or comes back is told on a line of its own ("input not
// connected", "input connected").
#pragma once

#include "metering/cycle_interfaces.h"

namespace sonabar {

class ReadingsTrace final : public CycleDisplay {
 public:
  ReadingsTrace(CycleDisplay& inner, char decimalSeparator);

  // True when the environment asks for the trace.
  static bool Requested();

  bool HoldDown() override { return inner_.HoldDown(); }
  void ShowReadings(double left, double right) override;
  void InputConnection(bool connected);
  void LampOn() override { inner_.LampOn(); }
  void LampOff() override { inner_.LampOff(); }
  void DrawBars(std::int32_t left, std::int32_t right) override { inner_.DrawBars(left, right); }
  void DrawMarker(Channel channel, std::int32_t height) override {
    inner_.DrawMarker(channel, height);
  }

 private:
  CycleDisplay& inner_;
  char decimalSeparator_;
  bool withTimes_;
};

}  // namespace sonabar
