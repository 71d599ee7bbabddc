#include "capture/wave_capture.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/wavein/wave_inputs.h"

namespace sonabar {

namespace {

constexpr UINT kHeaderSize = sizeof(WAVEHDR);

constexpr const char* kUnsuitableDevice =
    "WaveInOpen Error. Your soundcard may not be suitable for this program or there may be a "
    "hardware problem.";
constexpr const char* kDeviceInUse =
    "WaveInOpen Error. Soundcard input channel may be in use by another program.";

// The device of the input named `name`, if the system lists it.
std::optional<UINT> DeviceNamed(const std::vector<WaveInput>& inputs, const std::string& name) {
  const auto found = std::find_if(inputs.begin(), inputs.end(),
                                  [&name](const WaveInput& input) { return input.name == name; });
  if (found == inputs.end()) return std::nullopt;
  return found->device;
}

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

std::optional<UINT> WaveCapture::DeviceFor(const std::string& input) {
  if (input.empty()) return DefaultWaveInputDevice();
  const auto inputs = ListWaveInputs();
  // With no sound system to ask there is nothing to record from, as when the default
  // input's open fails.
  if (!inputs) host_.DeviceFailed(kDeviceInUse);
  return DeviceNamed(*inputs, input);
}

bool WaveCapture::ChosenInputGone() {
  if (input_.empty()) return false;
  const auto inputs = ListWaveInputs();
  return inputs && !DeviceNamed(*inputs, input_);
}

void WaveCapture::StartCapture() {
  const std::optional<UINT> device = DeviceFor(input_);
  if (!device) {
    SetConnected(false);
    return;
  }
  OpenAndStart(*device);
}

void WaveCapture::OpenAndStart(UINT device) {
  const WAVEFORMATEX format = MakeCaptureFormat();

  // Only a definite "cannot record this format" stops us here; any other answer (no device,
  // for one) is left for the real open to report.
  if (waveInOpen(nullptr, device, &format, 0, 0, WAVE_FORMAT_QUERY) == WAVERR_BADFORMAT) {
    host_.DeviceFailed(kUnsuitableDevice);
  }
  const auto window = reinterpret_cast<DWORD_PTR>(host_.CaptureWindow());
  if (waveInOpen(&WaveIn, device, &format, window, 0, CALLBACK_WINDOW) != MMSYSERR_NOERROR) {
    WaveIn = nullptr;
    // Gone between the look and the open: it is waited for like any input that is away.
    if (ChosenInputGone()) {
      SetConnected(false);
      return;
    }
    host_.DeviceFailed(kDeviceInUse);
  }

  BuffersQueued = 0;
  for (int i = 0; i < kQueuedBuffers; ++i) QueueBuffer(QueuePhase::StartUp);

  if (waveInStart(WaveIn) != MMSYSERR_NOERROR) host_.DeviceFailed("Start error");
  SetConnected(true);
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
    if (!startUp && ChosenInputGone()) return BeginReplacing();
    host_.DeviceFailed(startUp ? "InPrepare error" : "In Prepare error 2");
  }
  if (waveInAddBuffer(WaveIn, header.get(), kHeaderSize) != MMSYSERR_NOERROR) {
    if (!startUp && ChosenInputGone()) {
      waveInUnprepareHeader(WaveIn, header.get(), kHeaderSize);
      return BeginReplacing();
    }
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
    // The buffer came back with its message, so it is the program's again either way.
    if (ChosenInputGone())
      BeginReplacing();
    else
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
  // Nothing is open while a chosen input is away: the window may close at once.
  if (WaveIn == nullptr && BuffersQueued == 0) CloseReady = true;
}

void WaveCapture::SwitchInput(const std::string& input) {
  if (Closing) return;
  if (WaveIn == nullptr) {
    input_ = input;
    next_.reset();
    StartCapture();
    return;
  }
  if (!replacing_ && input == input_) return;
  next_ = Switch{input, DeviceFor(input)};
  BeginReplacing();
}

void WaveCapture::BeginReplacing() {
  if (replacing_) return;
  replacing_ = true;
  waveInReset(WaveIn);
}

void WaveCapture::RetryInput() {
  if (WaveIn == nullptr && !Closing && !connected_) StartCapture();
}

void WaveCapture::CheckInputPresent() {
  if (WaveIn != nullptr && !Closing && ChosenInputGone()) BeginReplacing();
}

void WaveCapture::EndCapture() {
  if (BuffersQueued != 0) return;
  waveInClose(WaveIn);
  WaveIn = nullptr;
  if (Closing) {
    CloseReady = true;
    host_.RequestClose();
    return;
  }
  replacing_ = false;
  if (next_) {
    const Switch to = *std::exchange(next_, std::nullopt);
    input_ = to.input;
    if (to.device) {
      OpenAndStart(*to.device);
    } else {
      StartCapture();
    }
  } else {
    SetConnected(false);
  }
}

void WaveCapture::SetConnected(bool connected) {
  if (connected == connected_) return;
  connected_ = connected;
  host_.InputConnectionChanged(connected);
}

}  // namespace sonabar
