#include "platform/wavein/winmm/winmm_wavein.h"

#include "platform/wavein/winmm/winmm_calls.h"

namespace {

constexpr DWORD kCallbackTypeMask = 0x00070000;

winmm::Device Native(HWAVEIN hwi) { return static_cast<winmm::Device>(hwi); }

}  // namespace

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

  // Our windows carry the system's handles, so the device posts to the window itself.
  void* window = callbackType == CALLBACK_WINDOW ? reinterpret_cast<void*>(dwCallback) : nullptr;
  winmm::Device device = nullptr;
  const MMRESULT result = winmm::Open(&device, uDeviceID, pwfx, window);
  if (result != MMSYSERR_NOERROR) return result;
  *phwi = static_cast<HWAVEIN>(device);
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

MMRESULT WinmmWaveIn::Close(HWAVEIN hwi) { return winmm::Close(Native(hwi)); }

// Every device by its index; the system names each, and that name is all it offers to know it
// by again.
std::optional<std::vector<WaveInput>> WinmmWaveIn::Inputs() {
  const unsigned count = winmm::DeviceCount();
  // A system that will not say which device is its default records from the first.
  const unsigned preferred = winmm::PreferredDevice().value_or(0);
  std::vector<WaveInput> inputs;
  for (unsigned device = 0; device < count; ++device) {
    std::optional<std::string> name = winmm::DeviceName(device);
    if (!name) continue;
    inputs.push_back({*name, *name, device, device == preferred});
  }
  return inputs;
}

UINT WinmmWaveIn::DefaultDevice() { return winmm::DefaultInput(); }
