#include "platform/wavein/winmm/winmm_wavein.h"

#include "platform/wavein/winmm/winmm_calls.h"
#include "platform/winuser/winuser.h"

namespace {

constexpr DWORD kCallbackTypeMask = 0x00070000;

winmm::Device Native(HWAVEIN hwi) { return static_cast<winmm::Device>(hwi); }

}  // namespace

// On the system's audio thread: only posting, which takes no lock the GUI thread holds while
// it waits in a waveIn* call.
void winmm::OnDeviceMessage(Device device, unsigned message, std::uintptr_t instance,
                            std::uintptr_t header) {
  const HWND window = reinterpret_cast<const WinmmWaveIn::Listener*>(instance)->window;
  if (window == nullptr) return;
  const LPARAM lParam = message == MM_WIM_DATA ? static_cast<LPARAM>(header) : 0;
  PostMessageA(window, message, reinterpret_cast<WPARAM>(device), lParam);
}

WinmmWaveIn& WinmmWaveIn::Instance() {
  static WinmmWaveIn instance;
  return instance;
}

WaveInBackend& SystemWaveIn() { return WinmmWaveIn::Instance(); }

MMRESULT WinmmWaveIn::Open(LPHWAVEIN phwi, UINT uDeviceID, const WAVEFORMATEX* pwfx,
                           DWORD_PTR dwCallback, DWORD_PTR, DWORD fdwOpen) {
  const DWORD callbackType = fdwOpen & kCallbackTypeMask;
  if ((fdwOpen & ~(WAVE_FORMAT_QUERY | kCallbackTypeMask)) != 0) return MMSYSERR_INVALFLAG;
  if (callbackType != 0 && callbackType != CALLBACK_WINDOW) return MMSYSERR_INVALFLAG;
  if (pwfx == nullptr) return MMSYSERR_INVALPARAM;
  if ((fdwOpen & WAVE_FORMAT_QUERY) != 0) return winmm::Query(uDeviceID, pwfx);
  if (phwi == nullptr) return MMSYSERR_INVALPARAM;

  auto listener = std::make_unique<Listener>(
      Listener{callbackType == CALLBACK_WINDOW ? reinterpret_cast<HWND>(dwCallback) : nullptr});
  winmm::Device device = nullptr;
  const MMRESULT result =
      winmm::Open(&device, uDeviceID, pwfx, reinterpret_cast<std::uintptr_t>(listener.get()));
  if (result != MMSYSERR_NOERROR) return result;
  const HWAVEIN handle = static_cast<HWAVEIN>(device);
  {
    std::lock_guard lock(mutex_);
    listeners_[handle] = std::move(listener);
  }
  *phwi = handle;
  return MMSYSERR_NOERROR;
}

MMRESULT WinmmWaveIn::PrepareHeader(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh) {
  return winmm::PrepareHeader(Native(hwi), pwh, cbwh);
}

MMRESULT WinmmWaveIn::AddBuffer(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh) {
  return winmm::AddBuffer(Native(hwi), pwh, cbwh);
}

MMRESULT WinmmWaveIn::Start(HWAVEIN hwi) { return winmm::Start(Native(hwi)); }

MMRESULT WinmmWaveIn::Reset(HWAVEIN hwi) { return winmm::Reset(Native(hwi)); }

MMRESULT WinmmWaveIn::UnprepareHeader(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh) {
  return winmm::UnprepareHeader(Native(hwi), pwh, cbwh);
}

MMRESULT WinmmWaveIn::Close(HWAVEIN hwi) {
  // The device's close message is sent from inside the close, so its listener stays until
  // the close has succeeded.
  const MMRESULT result = winmm::Close(Native(hwi));
  if (result == MMSYSERR_NOERROR) {
    std::lock_guard lock(mutex_);
    listeners_.erase(hwi);
  }
  return result;
}
