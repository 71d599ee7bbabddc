/*
 * Forwards each waveIn call and input query to the installed backend, or to the system's own when
 * none is installed. The choice is made afresh on every call, so a handle should be closed before
 * the backend is exchanged; otherwise its later calls reach a backend that did not open it.
 */
#include "platform/wavein/wavein.h"

#include <atomic>

#include "platform/wavein/wavein_backend.h"

namespace {

std::atomic<WaveInBackend*> installed{nullptr};

WaveInBackend& Backend() {
  // Pairs with the release in the exchange below: a thread that sees the pointer also sees the
  // backend as it was set up before installation.
  WaveInBackend* backend = installed.load(std::memory_order_acquire);
  return backend != nullptr ? *backend : SystemWaveIn();
}

}  // namespace

// The pointer is not owned, so the backend must outlive its installation and any call still
// running in it.
WaveInBackend* InstallWaveInBackend(WaveInBackend* backend) {
  return installed.exchange(backend, std::memory_order_acq_rel);
}

MMRESULT waveInOpen(LPHWAVEIN phwi, UINT uDeviceID, const WAVEFORMATEX* pwfx, DWORD_PTR dwCallback,
                    DWORD_PTR dwInstance, DWORD fdwOpen) {
  return Backend().Open(phwi, uDeviceID, pwfx, dwCallback, dwInstance, fdwOpen);
}

MMRESULT waveInPrepareHeader(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh) {
  return Backend().PrepareHeader(hwi, pwh, cbwh);
}

MMRESULT waveInAddBuffer(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh) {
  return Backend().AddBuffer(hwi, pwh, cbwh);
}

MMRESULT waveInStart(HWAVEIN hwi) { return Backend().Start(hwi); }

MMRESULT waveInReset(HWAVEIN hwi) { return Backend().Reset(hwi); }

MMRESULT waveInUnprepareHeader(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh) {
  return Backend().UnprepareHeader(hwi, pwh, cbwh);
}

MMRESULT waveInClose(HWAVEIN hwi) { return Backend().Close(hwi); }

std::optional<std::vector<WaveInput>> ListWaveInputs() { return Backend().Inputs(); }

UINT DefaultWaveInputDevice() { return Backend().DefaultDevice(); }
