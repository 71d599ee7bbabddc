// The buffer steps of the metering cycle, carried out by the wave-input buffer cycle.
#pragma once

#include "capture/wave_capture.h"
#include "metering/cycle_interfaces.h"

namespace sonabar {

class CaptureCycleBuffers final : public CycleBuffers {
 public:
  explicit CaptureCycleBuffers(WaveCapture& capture) : capture_(capture) {}

  const std::uint8_t* ReclaimBuffer(std::intptr_t header) override {
    return capture_.ReclaimBuffer(reinterpret_cast<WAVEHDR*>(header));
  }
  void ReleaseBuffer(std::intptr_t header) override {
    capture_.ReleaseBuffer(reinterpret_cast<WAVEHDR*>(header));
  }
  // A switch of input, or an input that went away, hands the buffers back as a close does.
  bool Closing() const override { return !capture_.Requeues(); }
  void QueueBuffer() override { capture_.QueueBuffer(QueuePhase::Running); }
  void EndCapture() override { capture_.EndCapture(); }

 private:
  WaveCapture& capture_;
};

}  // namespace sonabar
