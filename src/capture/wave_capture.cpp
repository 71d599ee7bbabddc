#include "capture/wave_capture.h"

#include <memory>

namespace sonabar {

namespace {

constexpr UINT kHeaderSize = sizeof(WAVEHDR);
constexpr UINT kDevice0 = 0;

}  // namespace

WAVEFORMATEX MakeCaptureFormat() {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = 44100;
  format.nAvgBytesPerSec = 176400;
  format.nBlockAlign = 4;
  format.wBitsPerSample = 16;
  format.cbSize = 0;
  return format;
}

void WaveCapture::StartCapture() {
  const WAVEFORMATEX format = MakeCaptureFormat();

  // Only a definite "cannot record this format" stops us here; any other answer (no device,
  // for one) is left for the real open to report.
  if (waveInOpen(nullptr, kDevice0, &format, 0, 0, WAVE_FORMAT_QUERY) == WAVERR_BADFORMAT) {
    host_.DeviceFailed(
        "WaveInOpen Error. Your soundcard may not be suitable for this program or there may be a "
        "hardware problem.");
  }
  const auto window = reinterpret_cast<DWORD_PTR>(host_.CaptureWindow());
  if (waveInOpen(&WaveIn, kDevice0, &format, window, 0, CALLBACK_WINDOW) != MMSYSERR_NOERROR) {
    host_.DeviceFailed(
        "WaveInOpen Error. Soundcard input channel may be in use by another program.");
  }

  BuffersQueued = 0;
  for (int i = 0; i < kQueuedBuffers; ++i) QueueBuffer(QueuePhase::StartUp);

  if (waveInStart(WaveIn) != MMSYSERR_NOERROR) host_.DeviceFailed("Start error");
}

void WaveCapture::QueueBuffer(QueuePhase phase) {
  // Cleared, so that a buffer handed back partly filled reads as silence past its end.
  auto data = std::make_unique<char[]>(kDataBlockBytes);
  auto header = std::make_unique<WAVEHDR>();
  header->lpData = data.get();
  header->dwBufferLength = static_cast<DWORD>(kBufferBytes);
  header->dwBytesRecorded = 0;
  header->dwUser = 0;
  header->dwFlags = 0;
  header->dwLoops = 0;

  const bool startUp = phase == QueuePhase::StartUp;
  if (waveInPrepareHeader(WaveIn, header.get(), kHeaderSize) != MMSYSERR_NOERROR) {
    host_.DeviceFailed(startUp ? "InPrepare error" : "In Prepare error 2");
  }
  if (waveInAddBuffer(WaveIn, header.get(), kHeaderSize) != MMSYSERR_NOERROR) {
    host_.DeviceFailed(startUp ? "Add buffer error" : "Add buffer error 2");
  }
  // The device owns both blocks until it returns the header with MM_WIM_DATA.
  data.release();
  header.release();
  ++BuffersQueued;
}

const std::uint8_t* WaveCapture::ReclaimBuffer(WAVEHDR* header) {
  --BuffersQueued;
  if (waveInUnprepareHeader(WaveIn, header, kHeaderSize) != MMSYSERR_NOERROR) {
    host_.DeviceFailed("In-UnPrepare error");
  }
  return reinterpret_cast<const std::uint8_t*>(header->lpData);
}

void WaveCapture::ReleaseBuffer(WAVEHDR* header) {
  delete[] header->lpData;
  delete header;
}

void WaveCapture::BeginDrain() {
  if (WaveIn != nullptr) waveInReset(WaveIn);
  Closing = true;
}

void WaveCapture::EndCapture() {
  if (BuffersQueued != 0) return;
  waveInClose(WaveIn);
  WaveIn = nullptr;
  CloseReady = true;
  host_.RequestClose();
}

}  // namespace sonabar
