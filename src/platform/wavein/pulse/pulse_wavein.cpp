/*
 * Carries wave-input calls over to PulseDevice objects, one for each open handle. Open checks its
 * arguments, connects a device and enters it in the handle map; the buffer, start and reset calls
 * find it there again and forward to it; Close takes it out and shuts it down. The mutex guards
 * the map, while shared ownership keeps a device alive for a call that is already using it.
 * Numbers other than 0 are given out as Inputs lists the sources, so such a number opens nothing
 * until a listing has produced it.
 */
#include "platform/wavein/pulse/pulse_wavein.h"

#include <string>
#include <utility>

#include "platform/wavein/buffer_queue.h"
#include "platform/wavein/pulse/pulse_device.h"
#include "platform/wavein/pulse/pulse_sources.h"
#include "platform/winuser/winuser.h"

namespace {

// The meter's buffer: the server delivers in pieces of this many frames, so each buffer is
// posted as soon as its last sample is in.
constexpr std::size_t kFragmentFrames = 1100;
// The bits of fdwOpen that hold the callback type. CALLBACK_WINDOW (0x00010000) lies inside them
// and WAVE_FORMAT_QUERY (0x0001) outside, so each can be tested apart from the other.
constexpr DWORD kCallbackTypeMask = 0x00070000;

}  // namespace

PulseWaveIn& PulseWaveIn::Instance() {
  static PulseWaveIn instance;
  return instance;
}

WaveInBackend& SystemWaveIn() { return PulseWaveIn::Instance(); }

// Returns a shared copy, not a reference into the map: the lock ends with this call, and a Close
// on another thread may erase the entry while the caller still works with the device.
std::shared_ptr<PulseDevice> PulseWaveIn::Find(HWAVEIN hwi) {
  std::lock_guard lock(mutex_);
  const auto it = devices_.find(hwi);
  return it == devices_.end() ? nullptr : it->second;
}

MMRESULT PulseWaveIn::Open(LPHWAVEIN phwi, UINT uDeviceID, const WAVEFORMATEX* pwfx,
                           DWORD_PTR dwCallback, DWORD_PTR, DWORD fdwOpen) {
  const bool query = (fdwOpen & WAVE_FORMAT_QUERY) != 0;
  const DWORD callbackType = fdwOpen & kCallbackTypeMask;
  // Any bit beyond the query flag and the callback type is refused, and of the callback types just
  // none and a window are accepted.
  if ((fdwOpen & ~(WAVE_FORMAT_QUERY | kCallbackTypeMask)) != 0) return MMSYSERR_INVALFLAG;
  if (callbackType != 0 && callbackType != CALLBACK_WINDOW) return MMSYSERR_INVALFLAG;
  if (pwfx == nullptr || (!query && phwi == nullptr)) return MMSYSERR_INVALPARAM;
  std::string source;
  // Device 0 skips the lookup, because NameOf has no entry for 0 and the open would end in
  // MMSYSERR_BADDEVICEID.
  if (uDeviceID != kDefaultSourceDevice) {
    std::optional<std::string> named = numbers_.NameOf(uDeviceID);
    if (!named) return MMSYSERR_BADDEVICEID;
    source = std::move(*named);
  }

  const HWND window =
      callbackType == CALLBACK_WINDOW ? reinterpret_cast<HWND>(dwCallback) : nullptr;
  auto device = std::make_shared<PulseDevice>(window, std::move(source));
  // Done for a query too, so a failure to connect or to find the source is reported ahead of a bad
  // format. On each early return the local pointer releases the device, which is not in the map
  // yet.
  if (const MMRESULT result = device->Connect(); result != MMSYSERR_NOERROR) return result;
  if (const MMRESULT result = device->FindSource(); result != MMSYSERR_NOERROR) {
    return result;
  }
  if (!IsRecordableFormat(*pwfx)) return WAVERR_BADFORMAT;
  if (query) return MMSYSERR_NOERROR;

  // The fragment size is passed in bytes: for 16-bit stereo, nBlockAlign is 4 and 1100 frames make
  // 4400 bytes.
  const MMRESULT result = device->OpenStream(*pwfx, kFragmentFrames * pwfx->nBlockAlign);
  if (result != MMSYSERR_NOERROR) return result;
  // Read before the move below, which leaves `device` null.
  const HWAVEIN handle = device->Handle();
  {
    std::lock_guard lock(mutex_);
    devices_.emplace(handle, std::move(device));
  }
  *phwi = handle;
  // Posted once the device is in the map and *phwi is set, so whoever handles the message can use
  // the handle at once.
  if (window != nullptr) PostMessageA(window, MM_WIM_OPEN, reinterpret_cast<WPARAM>(handle), 0);
  return MMSYSERR_NOERROR;
}

MMRESULT PulseWaveIn::PrepareHeader(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh) {
  const auto device = Find(hwi);
  if (device == nullptr) return MMSYSERR_INVALHANDLE;
  // The handle is checked first, so an unknown handle is reported even when the header is bad as
  // well.
  if (const MMRESULT result = CheckHeader(pwh, cbwh); result != MMSYSERR_NOERROR) return result;
  return device->Prepare(*pwh);
}

MMRESULT PulseWaveIn::AddBuffer(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh) {
  const auto device = Find(hwi);
  if (device == nullptr) return MMSYSERR_INVALHANDLE;
  if (const MMRESULT result = CheckHeader(pwh, cbwh); result != MMSYSERR_NOERROR) return result;
  return device->Add(*pwh);
}

MMRESULT PulseWaveIn::Start(HWAVEIN hwi) {
  const auto device = Find(hwi);
  return device == nullptr ? MMSYSERR_INVALHANDLE : device->Start();
}

MMRESULT PulseWaveIn::Reset(HWAVEIN hwi) {
  const auto device = Find(hwi);
  return device == nullptr ? MMSYSERR_INVALHANDLE : device->Reset();
}

MMRESULT PulseWaveIn::UnprepareHeader(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh) {
  const auto device = Find(hwi);
  if (device == nullptr) return MMSYSERR_INVALHANDLE;
  if (const MMRESULT result = CheckHeader(pwh, cbwh); result != MMSYSERR_NOERROR) return result;
  return device->Unprepare(*pwh);
}

MMRESULT PulseWaveIn::Close(HWAVEIN hwi) {
  std::shared_ptr<PulseDevice> device;
  {
    std::lock_guard lock(mutex_);
    const auto it = devices_.find(hwi);
    if (it == devices_.end()) return MMSYSERR_INVALHANDLE;
    // Checked under the same lock as the removal. A refused device stays in the map, so its handle
    // remains valid and Close can be called again once the buffers are back.
    if (it->second->HasQueuedBuffers()) return WAVERR_STILLPLAYING;
    device = std::move(it->second);
    devices_.erase(it);
  }
  const HWND window = device->Window();
  // Runs after the lock is released, so calls on other devices need not wait for it. New calls no
  // longer find the handle by now, and MM_WIM_CLOSE is posted last.
  device->Shutdown();
  if (window != nullptr) PostMessageA(window, MM_WIM_CLOSE, reinterpret_cast<WPARAM>(hwi), 0);
  return MMSYSERR_NOERROR;
}

std::optional<std::vector<WaveInput>> PulseWaveIn::Inputs() {
  std::optional<std::vector<PulseSource>> sources = ListPulseSources();
  // No answer from the server is passed on as nullopt, distinct from an empty list, which means
  // that there are no sources.
  if (!sources) return std::nullopt;
  std::vector<WaveInput> inputs;
  inputs.reserve(sources->size());
  for (PulseSource& source : *sources) {
    // Must come before the name is moved out below, or the number would be given to whatever the
    // moved-from string holds.
    const UINT device = numbers_.NumberOf(source.name);
    inputs.push_back(
        {std::move(source.name), std::move(source.description), device, source.isDefault});
  }
  return inputs;
}

UINT PulseWaveIn::DefaultDevice() { return kDefaultSourceDevice; }
