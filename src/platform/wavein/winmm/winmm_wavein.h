// Wave input through the system's own waveIn* calls (winmm). Device numbers, formats,
// results and the messages posted to the window that the open names are the system's own.
#pragma once

#include "platform/wavein/wavein_backend.h"

class WinmmWaveIn final : public WaveInBackend {
 public:
  static WinmmWaveIn& Instance();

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
};
