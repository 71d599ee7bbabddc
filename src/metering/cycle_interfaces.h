// The outside world as one metering cycle sees it. The capture side, the settings dialog's two
// live boxes and the meter window's drawing each implement one of these; the cycle calls them in
// the order the meter depends on, so a test can record that order.
#pragma once

#include "metering/meter_mode.h"

#include <cstdint>
#include <string>

namespace sonabar {

// The wave-input buffer that came back with MM_WIM_DATA, and the device's queue.
class CycleBuffers {
 public:
  virtual ~CycleBuffers() = default;

  // Takes the buffer back from the device and returns its 4400-byte data block, valid until
  // ReleaseBuffer. A device failure here ends the program and never returns.
  virtual const std::uint8_t* ReclaimBuffer(std::intptr_t header) = 0;
  // Frees the buffer's data block and header.
  virtual void ReleaseBuffer(std::intptr_t header) = 0;
  // True once the close handshake has started: returned buffers are not replaced.
  virtual bool Closing() const = 0;
  // Hands a fresh buffer to the device.
  virtual void QueueBuffer() = 0;
  // Closes the device and the meter window if no buffer is left queued; otherwise nothing.
  virtual void EndCapture() = 0;
};

// The settings dialog's calibration box (Edit1), its headroom label (Label14) and its decay box
// (Edit2), read afresh on every buffer so that typing acts at once.
class CycleBoxes {
 public:
  virtual ~CycleBoxes() = default;

  virtual std::string CalibrationText() = 0;
  // clWindow when the text converted, clRed when it did not.
  virtual void MarkCalibrationBox(bool convertible) = 0;
  virtual void SetHeadroomCaption(const std::string& caption) = 0;
  virtual std::string DecayText() = 0;
  virtual void MarkDecayBox(bool convertible) = 0;
};

// The two channels, as the display draws them side by side.
enum class Channel { kLeft, kRight };

// The meter window's live drawing: readouts, lamp, bars and the peak-hold markers. Where each
// sits and in which colour is the display's to know; the cycle only says what to show.
class CycleDisplay {
 public:
  virtual ~CycleDisplay() = default;

  // Whether the Hold button is down.
  virtual bool HoldDown() = 0;
  // Writes both readouts; ReadoutText gives their texts.
  virtual void ShowReadings(double left, double right) = 0;
  virtual void LampOn() = 0;
  virtual void LampOff() = 0;
  // Both bars at their heights above the baseline (1 to 255), each column repainted whole.
  virtual void DrawBars(std::int32_t left, std::int32_t right) = 0;
  // The channel's peak-hold marker line at `height` above the baseline, over its bar.
  virtual void DrawMarker(Channel channel, std::int32_t height) = 0;
};

// Settings the cycle reads afresh on every buffer.
struct CycleSettings {
  bool PeakHold = false;
  char decimalSeparator = '.';
  MeterMode mode = MeterMode::kSamplePeak;
};

}  // namespace sonabar
