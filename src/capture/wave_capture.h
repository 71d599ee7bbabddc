// The wave-input buffer cycle: the chosen input (by default the system's default input) opened
// with one fixed format, three buffers kept queued, each returned buffer measured once and
// replaced by a fresh one, and at shutdown a drain that lets every buffer come back before the
// device and the window close. The same drain, without the close, lets the meter move to
// another input, or let go of a chosen input that went away until it comes back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "capture/capture_host.h"
#include "metering/meter_constants.h"
#include "platform/wavein/wavein.h"

namespace sonabar {

inline constexpr int kQueuedBuffers = 3;
// One spare byte beyond what the device is told about; it is never filled or read.
inline constexpr std::size_t kDataBlockBytes = kBufferBytes + 1;

// The texts of a failing prepare or add differ between start-up and later re-queueing.
enum class QueuePhase { StartUp, Running };

WAVEFORMATEX MakeCaptureFormat();

class WaveCapture {
 public:
  explicit WaveCapture(CaptureHost& host) : host_(host) {}
  WaveCapture(const WaveCapture&) = delete;
  WaveCapture& operator=(const WaveCapture&) = delete;

  // The input StartCapture opens, by the name the system keeps for it; empty for the
  // system's default input.
  void ChooseInput(const std::string& input) { input_ = input; }
  // The input chosen: during a switch, the one switched to.
  const std::string& ChosenInput() const { return next_ ? next_->input : input_; }

  // Opens the chosen input, queues three buffers and starts recording. A chosen input that is
  // not present leaves the device closed, never another input in its place, until it
  // comes back (RetryInput).
  void StartCapture();

  // Records `input` from now on: the device in use hands its buffers back, and once the last
  // is measured it is closed and the new input opened as at the start.
  void SwitchInput(const std::string& input);

  // Whether the chosen input is being recorded (or is about to be, during a switch); false
  // while a chosen input is away.
  bool InputConnected() const { return connected_; }

  // While the chosen input is away: opens it if it has come back.
  void RetryInput();

  // No buffer has come for a while: if the chosen input has gone from the system, the
  // device lets go of it (as when one of its calls fails for that reason).
  void CheckInputPresent();

  // Makes a fresh buffer, prepares it, hands it to the device and counts it.
  void QueueBuffer(QueuePhase phase);

  // Takes a returned buffer back from the device; returns its 4400 bytes of PCM.
  const std::uint8_t* ReclaimBuffer(WAVEHDR* header);

  // Frees the data block and the header of a reclaimed buffer.
  void ReleaseBuffer(WAVEHDR* header);

  // A close request: the device hands back every queued buffer; none is replaced from now on.
  void BeginDrain();

  // Closes the device once no buffer is left with it; then asks the window to close, opens
  // the input switched to, or waits for the chosen input to come back.
  void EndCapture();

  // Whether returned buffers are replaced: not while closing, switching or letting go.
  bool Requeues() const { return !Closing && !replacing_; }

  HWAVEIN WaveIn = nullptr;
  std::int32_t BuffersQueued = 0;
  bool Closing = false;
  bool CloseReady = false;

 private:
  // The device that records `input` (empty: the default input), or none when it is not
  // present now.
  std::optional<UINT> DeviceFor(const std::string& input);
  void OpenAndStart(UINT device);
  // A device call failed: whether because the chosen input has gone from the system.
  bool ChosenInputGone();
  // Hands the device's buffers back without replacing them, ahead of a switch or of a wait.
  void BeginReplacing();
  void SetConnected(bool connected);

  CaptureHost& host_;
  std::string input_;
  // The input to open once the device in use has been closed, and its device as found while
  // the old one still recorded, so the gap between the two holds no look at the system.
  struct Switch {
    std::string input;
    std::optional<UINT> device;
  };
  std::optional<Switch> next_;
  bool replacing_ = false;
  bool connected_ = true;
};

}  // namespace sonabar
