// A buffer as the meter makes it: a fresh 4401-byte data block and header, of which the
// device is told 4400 bytes, and the calls that queue and reclaim it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/wavein/wavein.h"

inline constexpr DWORD kBufferBytes = 4400;
inline constexpr int kBufferFrames = 1100;

inline WAVEFORMATEX MeterFormat() { return {WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0}; }

struct WaveBuffer {
  WaveBuffer() : data(new char[kBufferBytes + 1]()) {
    header.lpData = data.get();
    header.dwBufferLength = kBufferBytes;
  }
  std::unique_ptr<char[]> data;
  WAVEHDR header{};
};

// Prepares and adds a fresh buffer; null when either call fails.
inline std::unique_ptr<WaveBuffer> QueueBuffer(HWAVEIN device) {
  auto buffer = std::make_unique<WaveBuffer>();
  if (waveInPrepareHeader(device, &buffer->header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
    return nullptr;
  }
  if (waveInAddBuffer(device, &buffer->header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
    return nullptr;
  }
  return buffer;
}

// The larger absolute sample of both channels over all 1100 frames, as the meter reads it.
inline int PeakOf(const WAVEHDR& header) {
  int peak = 0;
  for (int i = 0; i < kBufferFrames * 2; ++i) {
    std::int16_t sample;
    std::memcpy(&sample, header.lpData + 2 * i, sizeof sample);
    peak = std::max(peak, std::abs(int{sample}));
  }
  return peak;
}
