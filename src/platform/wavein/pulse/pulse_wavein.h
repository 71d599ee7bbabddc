// Wave input from the sound server (PulseAudio, or PipeWire's pulse server): device 0 is the
// server's default source, recorded through one record stream per open device.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "platform/wavein/wavein_backend.h"

class PulseDevice;

class PulseWaveIn final : public WaveInBackend {
 public:
  static PulseWaveIn& Instance();

  MMRESULT Open(LPHWAVEIN phwi, UINT uDeviceID, const WAVEFORMATEX* pwfx, DWORD_PTR dwCallback,
                DWORD_PTR dwInstance, DWORD fdwOpen) override;
  MMRESULT PrepareHeader(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh) override;
  MMRESULT AddBuffer(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh) override;
  MMRESULT Start(HWAVEIN hwi) override;
  MMRESULT Reset(HWAVEIN hwi) override;
  MMRESULT UnprepareHeader(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh) override;
  MMRESULT Close(HWAVEIN hwi) override;
  // Stand-ins until the backends list their inputs.
  std::optional<std::vector<WaveInput>> Inputs() override { return std::vector<WaveInput>{}; }
  UINT DefaultDevice() override { return 0; }

 private:
  std::shared_ptr<PulseDevice> Find(HWAVEIN hwi);

  std::mutex mutex_;
  std::map<HWAVEIN, std::shared_ptr<PulseDevice>> devices_;
};
