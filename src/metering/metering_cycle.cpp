/*
 * Carries one recorded buffer from raw bytes to the screen. The samples are reduced to peaks and
 * to one level per channel in the chosen mode; from those come the decibel readouts, the lamp and
 * the bar heights looked up in the scale table. MeterState carries bars and holds over to the next
 * buffer. The work is split into two guarded halves around the buffer's release, so a failure in
 * either still reaches the queueing at the end.
 */
#include "metering/metering_cycle.h"

#include <algorithm>
#include <array>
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
  // Text such as "1.5" or an empty box gives 2, while a negative number is passed on and left to
  // MoveBar's clamp.
  return decay.value_or(kDecayFallback);
}

// The levels the bars and readouts show, by the meter's way of measuring: the sample peaks
// themselves, or what the way carried over from earlier buffers makes of this one.
ChannelLevels MeasureInMode(MeterState& state, MeterMode mode, const Peaks& peaks,
                            std::span<const std::uint8_t, kBufferBytes> buffer) {
  // The needle has to go even on a change from one programme meter type to the other: the test
  // below builds one only when none exists, so the old type would stay in use.
  if (mode != state.MeasuredMode) {
    state.TruePeak.Reset();
    state.Needle.reset();
    state.MeasuredMode = mode;
  }
  switch (mode) {
    case MeterMode::kTruePeak:
      return state.TruePeak.Scan(buffer);
    case MeterMode::kPpmTypeI:
    case MeterMode::kPpmTypeII:
      if (!state.Needle) {
        state.Needle.emplace(mode == MeterMode::kPpmTypeI ? PpmType::kTypeI : PpmType::kTypeII);
      }
      return state.Needle->Scan(buffer);
    case MeterMode::kSamplePeak:
      break;
  }
  return {static_cast<double>(peaks.left), static_cast<double>(peaks.right)};
}

// True peaks light the lamp at -1 dBTP; every other way keeps the lamp on the sample peaks.
LampChange DecideLamp(MeterMode mode, const Peaks& peaks, const ChannelLevels& levels,
                      bool peakHold, std::int32_t& overHold) {
  if (mode == MeterMode::kTruePeak) {
    // A true peak of 29190 does not count here, though it would pass the sample threshold of
    // 29184.
    return DecideOverload(levels.left >= kTruePeakOverload || levels.right >= kTruePeakOverload,
                          peakHold, overHold);
  }
  return DecideOverload(peaks.left, peaks.right, peakHold, overHold);
}

void HoldPeak(std::int32_t bar, std::int32_t& held, std::int32_t& hold, Channel channel,
              const MeterState& state, const CycleSettings& settings, CycleDisplay& display) {
  const PeakHoldStep step = AdvancePeakHold(bar, settings.PeakHold, held, hold);
  // This runs even with the Hold button down, so frozen readouts still move when a bar passes its
  // held height.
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
  ChannelLevels measured;
  try {
    calDb = ReadCalibration(boxes, settings.decimalSeparator);
    // A conforming ReclaimBuffer never returns null; if it did, the buffer reads as silence.
    static constexpr std::array<std::uint8_t, kBufferBytes> kSilence{};
    const std::span<const std::uint8_t, kBufferBytes> buffer =
        data != nullptr ? std::span<const std::uint8_t, kBufferBytes>(data, kBufferBytes)
                        : std::span<const std::uint8_t, kBufferBytes>(kSilence);
    // Scanned whatever the mode, since the needle modes still decide the lamp from sample peaks.
    peaks = ScanPeaks(buffer);
    measured = MeasureInMode(state, settings.mode, peaks, buffer);
  } catch (...) {
    failure = std::current_exception();
  }

  // The data pointer is invalid from here on; the second half works only from calDb, peaks and
  // measured.
  buffers.ReleaseBuffer(header);

  if (!failure) {
    try {
      const double calFactor = CalFactorFor(calDb);
      state.LevelL = LevelFor(measured.left, calDb);
      state.LevelR = LevelFor(measured.right, calDb);
      if (!display.HoldDown()) display.ShowReadings(state.LevelL, state.LevelR);

      switch (DecideLamp(settings.mode, peaks, measured, settings.PeakHold, state.OverHold)) {
        case LampChange::kOn:
          display.LampOn();
          break;
        case LampChange::kOff:
          display.LampOff();
          break;
        case LampChange::kNone:
          break;
      }

      const std::int32_t targetL = state.Table.Lookup(measured.left, calFactor);
      const std::int32_t targetR = state.Table.Lookup(measured.right, calFactor);
      // The lower clamp matters to peak hold too: a dropped hold leaves held at 0, and a bar of at
      // least 1 is what starts the next one.
      if (FollowsANeedle(settings.mode)) {
        // The needle falls at its own rate: the bars stand where it stands.
        state.BarL = std::clamp(targetL, kMinBar, kMaxBar);
        state.BarR = std::clamp(targetR, kMinBar, kMaxBar);
      } else {
        state.DecayRate = ReadDecay(boxes);
        state.BarL = MoveBar(state.BarL, targetL, state.DecayRate);
        state.BarR = MoveBar(state.BarR, targetR, state.DecayRate);
      }

      // Bars come first because each repaints its whole column and would wipe out a marker drawn
      // earlier.
      display.DrawBars(state.BarL, state.BarR);
      HoldPeak(state.BarL, state.HeldL, state.HoldL, Channel::kLeft, state, settings, display);
      HoldPeak(state.BarR, state.HeldR, state.HoldR, Channel::kRight, state, settings, display);
    } catch (...) {
      failure = std::current_exception();
    }
  }

  // Queueing comes before EndCapture, which closes the device once no buffer is queued; the other
  // way round, it could close a capture still running. While closing, nothing is added, so the
  // queue drains and the last buffer's call closes it.
  if (!buffers.Closing()) buffers.QueueBuffer();
  buffers.EndCapture();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace sonabar
