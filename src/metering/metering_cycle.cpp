#include "metering/metering_cycle.h"

#include <exception>
#include <span>

#include "metering/measurement.h"
#include "metering/number_text.h"
#include "metering/peak_scan.h"

namespace sonabar {

namespace {

double ReadCalibration(CycleBoxes& boxes, char decimalSeparator) {
  const std::optional<double> calDb = TextToDouble(boxes.CalibrationText(), decimalSeparator);
  boxes.MarkCalibrationBox(calDb.has_value());
  if (!calDb) return kCalibrationFallbackDb;  // the headroom label keeps its caption
  boxes.SetHeadroomCaption(FormatGeneral(-*calDb, decimalSeparator) + " dB");
  return *calDb;
}

std::int32_t ReadDecay(CycleBoxes& boxes) {
  const std::optional<std::int32_t> decay = TextToInt32(boxes.DecayText());
  boxes.MarkDecayBox(decay.has_value());
  return decay.value_or(kDecayFallback);
}

void HoldPeak(std::int32_t bar, std::int32_t& held, std::int32_t& hold, Channel channel,
              const MeterState& state, const CycleSettings& settings, CycleDisplay& display) {
  const PeakHoldStep step = AdvancePeakHold(bar, settings.PeakHold, held, hold);
  if (step.newPeak) display.ShowReadings(state.LevelL, state.LevelR);
  if (step.drawMarker) display.DrawMarker(channel, step.markerHeight);
}

}  // namespace

void RunMeteringCycle(std::intptr_t header, MeterState& state, const CycleSettings& settings,
                      CycleBuffers& buffers, CycleBoxes& boxes, CycleDisplay& display) {
  const std::uint8_t* const data = buffers.ReclaimBuffer(header);

  std::exception_ptr failure;
  double calDb = kCalibrationFallbackDb;
  Peaks peaks;
  try {
    calDb = ReadCalibration(boxes, settings.decimalSeparator);
    // A conforming ReclaimBuffer never returns null; if it did, the buffer reads as silence.
    if (data != nullptr) {
      peaks = ScanPeaks(std::span<const std::uint8_t, kBufferBytes>(data, kBufferBytes));
    }
  } catch (...) {
    failure = std::current_exception();
  }

  buffers.ReleaseBuffer(header);

  if (!failure) {
    try {
      const double calFactor = CalFactorFor(calDb);
      state.LevelL = LevelFor(peaks.left, calDb);
      state.LevelR = LevelFor(peaks.right, calDb);
      if (!display.HoldDown()) display.ShowReadings(state.LevelL, state.LevelR);

      switch (DecideOverload(peaks.left, peaks.right, settings.PeakHold, state.OverHold)) {
        case LampChange::kOn:
          display.LampOn();
          break;
        case LampChange::kOff:
          display.LampOff();
          break;
        case LampChange::kNone:
          break;
      }

      const std::int32_t targetL = state.Table.Lookup(peaks.left, calFactor);
      const std::int32_t targetR = state.Table.Lookup(peaks.right, calFactor);
      state.DecayRate = ReadDecay(boxes);
      state.BarL = MoveBar(state.BarL, targetL, state.DecayRate);
      state.BarR = MoveBar(state.BarR, targetR, state.DecayRate);

      display.DrawBars(state.BarL, state.BarR);
      HoldPeak(state.BarL, state.HeldL, state.HoldL, Channel::kLeft, state, settings, display);
      HoldPeak(state.BarR, state.HeldR, state.HoldR, Channel::kRight, state, settings, display);
    } catch (...) {
      failure = std::current_exception();
    }
  }

  if (!buffers.Closing()) buffers.QueueBuffer();
  buffers.EndCapture();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace sonabar
