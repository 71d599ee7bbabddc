// The wave-input buffer cycle: device 0 opened with one fixed format, three buffers kept
// queued, each returned buffer measured once and replaced by a fresh one, and at shutdown a
// drain that lets every buffer come back before the device and the window close.
#pragma once

#include <cstdint>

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

  // Opens device 0, queues three buffers and starts recording.
  void StartCapture();

  // Makes a fresh buffer, prepares it, hands it to the device and counts it.
  void QueueBuffer(QueuePhase phase);

  // Takes a returned buffer back from the device; returns its 4400 bytes of PCM.
  const std::uint8_t* ReclaimBuffer(WAVEHDR* header);

  // Frees the data block and the header of a reclaimed buffer.
  void ReleaseBuffer(WAVEHDR* header);

  // A close request: the device hands back every queued buffer; none is replaced from now on.
  void BeginDrain();

  // Closes the device and asks the window to close once no buffer is left with the device.
  void EndCapture();

  HWAVEIN WaveIn = nullptr;
  std::int32_t BuffersQueued = 0;
  bool Closing = false;
  bool CloseReady = false;

 private:
  CaptureHost& host_;
};

}  // namespace sonabar
