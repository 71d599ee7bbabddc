// Wave input through the system's own waveIn* calls (winmm). Device numbers, formats and
// results are the system's; only the callback differs: the device calls a function of ours,
// which posts MM_WIM_OPEN, MM_WIM_DATA and MM_WIM_CLOSE to the window that the open named,
// as the other devices do.
#pragma once

#include <map>
#include <memory>
#include <mutex>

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

  // Where one open device's messages go; lives until the device is closed.
  struct Listener {
    HWND window;
  };

 private:
  std::mutex mutex_;
  std::map<HWAVEIN, std::unique_ptr<Listener>> listeners_;
};
