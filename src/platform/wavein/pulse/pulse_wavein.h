// Wave input from the sound server (PulseAudio, or PipeWire's pulse server), recorded through
// one record stream per open device. Device 0 is the server's default source, whichever it is
// at the moment; every source listed gets a number of its own from 1 up (source_numbers.h).
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "platform/wavein/pulse/source_numbers.h"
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
  std::optional<std::vector<WaveInput>> Inputs() override;
  UINT DefaultDevice() override;

 private:
  static constexpr UINT kDefaultSourceDevice = 0;

  std::shared_ptr<PulseDevice> Find(HWAVEIN hwi);

  SourceNumbers numbers_;

  std::mutex mutex_;
  std::map<HWAVEIN, std::shared_ptr<PulseDevice>> devices_;
};
