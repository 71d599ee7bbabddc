// What stands behind the waveIn* calls: the system's device, or whatever a test installs.
#pragma once

#include <optional>
#include <vector>

#include "platform/wavein/wave_inputs.h"
#include "platform/wavein/wavein.h"

class WaveInBackend {
 public:
  virtual ~WaveInBackend() = default;
  virtual MMRESULT Open(LPHWAVEIN phwi, UINT uDeviceID, const WAVEFORMATEX* pwfx,
                        DWORD_PTR dwCallback, DWORD_PTR dwInstance, DWORD fdwOpen) = 0;
  virtual MMRESULT PrepareHeader(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh) = 0;
  virtual MMRESULT AddBuffer(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh) = 0;
  virtual MMRESULT Start(HWAVEIN hwi) = 0;
  virtual MMRESULT Reset(HWAVEIN hwi) = 0;
  virtual MMRESULT UnprepareHeader(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh) = 0;
  virtual MMRESULT Close(HWAVEIN hwi) = 0;

  // ListWaveInputs and DefaultWaveInputDevice (wave_inputs.h).
  virtual std::optional<std::vector<WaveInput>> Inputs() = 0;
  virtual UINT DefaultDevice() = 0;
};

// The system's own device: the sound server on Linux, winmm on Windows.
WaveInBackend& SystemWaveIn();

// Routes the waveIn* calls to `backend` until it is replaced; null puts the system's
// device back. Returns the backend that was installed before.
WaveInBackend* InstallWaveInBackend(WaveInBackend* backend);
