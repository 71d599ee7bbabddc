// One run of the meter per recorded buffer: MMWimData's whole body.
#pragma once

#include <cstdint>

#include "metering/cycle_interfaces.h"
#include "metering/meter_state.h"

namespace sonabar {

// The cycle, in this order:
//   1 buffers.ReclaimBuffer(header)
//   2 boxes.CalibrationText(), MarkCalibrationBox(ok), SetHeadroomCaption("<-CalDb> dB") if ok
//   3 CalFactor from CalDb (0 dB when the text did not convert)
//   4 scan the buffer for PeakL and PeakR; in another way of measuring (settings.mode), its
//     levels too
//   5 buffers.ReleaseBuffer(header)
//   6 LevelL, LevelR
//   7 display.ShowReadings(LevelL, LevelR) unless display.HoldDown()
//   8 display.LampOn() or LampOff() as the overload decision asks
//   9 bar targets from the scale table
//  10 boxes.DecayText(), MarkDecayBox(ok); DecayRate falls back to 2 (not while the bars
//     follow a programme meter's needle, which stand where it stands)
//  11 move both bars
//  12 display.DrawBars(BarL, BarR)
//  13 left peak hold: ShowReadings on a new held peak, then DrawMarker(kLeft, its height)
//  14 the same for the right channel
//  15 buffers.QueueBuffer() unless buffers.Closing()
//  16 buffers.EndCapture()
// The buffer is released, replaced and the capture ended for every buffer: if one of the boxes
// or the display throws, the rest of the measurement is skipped, steps 5, 15 and 16 still run,
// and the exception is rethrown afterwards for the application's error box.
void RunMeteringCycle(std::intptr_t header, MeterState& state, const CycleSettings& settings,
                      CycleBuffers& buffers, CycleBoxes& boxes, CycleDisplay& display);

}  // namespace sonabar
