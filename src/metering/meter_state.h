// What the meter remembers from one buffer to the next.
#pragma once

#include <cstdint>
#include <optional>

#include "metering/meter_mode.h"
#include "metering/ppm_ballistics.h"
#include "metering/scale_table.h"
#include "metering/true_peak.h"

namespace sonabar {

struct MeterState {
  // The meter window's fields.
  std::int32_t BarL = 0;  // bar heights; 1 to 255 after every cycle
  std::int32_t BarR = 0;
  std::int32_t HeldL = 0;  // peak-hold marker heights; 0 while none is held
  std::int32_t HeldR = 0;
  std::int32_t HoldL = 0;  // peak-hold countdowns, in cycles
  std::int32_t HoldR = 0;

  // Shared with the face's paint, which sets Baseline and rebuilds the table.
  std::int32_t DecayRate = 0;  // pixels a bar falls per cycle; set from the stored text at start
  std::int32_t OverHold = 0;   // cycles until the overload lamp goes out
  double LevelL = 0.0;         // last levels in dB; minus infinity for a silent channel
  double LevelR = 0.0;
  std::int32_t Baseline = 0;  // y of height 0: the window's outer height minus 96
  ScaleTable Table;

  // The other ways of measuring, each carrying the signal from one buffer to the next; all
  // start afresh when the way changes. A needle is made when it is first used: making one
  // calibrates it, which a meter that never shows it need not do at every start.
  MeterMode MeasuredMode = MeterMode::kSamplePeak;
  TruePeakScanner TruePeak;
  std::optional<PpmBallistics> Needle;
};

}  // namespace sonabar
