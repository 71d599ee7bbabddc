/*
 * Checks headers and formats, and links queued headers oldest first. The flags carry each header's
 * state: Prepare marks it prepared, Add requires that and marks it queued, PopDone trades queued
 * for done, and Unprepare refuses while it is queued.
 */
#include "platform/wavein/buffer_queue.h"

#include <algorithm>
#include <cstring>

MMRESULT CheckHeader(const WAVEHDR* pwh, UINT cbwh) {
  if (pwh == nullptr || cbwh != sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  if (pwh->lpData == nullptr || pwh->dwBufferLength == 0) return MMSYSERR_INVALPARAM;
  return MMSYSERR_NOERROR;
}

bool IsRecordableFormat(const WAVEFORMATEX& format) {
  if (format.wFormatTag != WAVE_FORMAT_PCM) return false;
  if (format.nChannels != 1 && format.nChannels != 2) return false;
  if (format.wBitsPerSample != 8 && format.wBitsPerSample != 16) return false;
  if (format.nSamplesPerSec < 8000 || format.nSamplesPerSec > 192000) return false;
  // For 16-bit stereo at 44100 Hz this gives 2 * 16 / 8 = 4 bytes a block, hence 176400 bytes a
  // second.
  const unsigned blockAlign = format.nChannels * format.wBitsPerSample / 8u;
  return format.nBlockAlign == blockAlign &&
         format.nAvgBytesPerSec == format.nSamplesPerSec * blockAlign;
}

MMRESULT BufferQueue::Prepare(WAVEHDR& header) {
  header.dwFlags |= WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT BufferQueue::Unprepare(WAVEHDR& header) const {
  if ((header.dwFlags & WHDR_INQUEUE) != 0) return WAVERR_STILLPLAYING;
  header.dwFlags &= ~WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT BufferQueue::Add(WAVEHDR& header) {
  if ((header.dwFlags & WHDR_PREPARED) == 0) return WAVERR_UNPREPARED;
  // Linking a queued header again would overwrite its lpNext and cut off or loop the list.
  if ((header.dwFlags & WHDR_INQUEUE) != 0) return WAVERR_STILLPLAYING;
  header.dwFlags = (header.dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
  header.dwBytesRecorded = 0;
  header.lpNext = nullptr;
  if (tail_ == nullptr) {
    head_ = &header;
  } else {
    tail_->lpNext = &header;
  }
  tail_ = &header;
  ++size_;
  return MMSYSERR_NOERROR;
}

WAVEHDR* BufferQueue::PopDone() {
  WAVEHDR* header = head_;
  if (header == nullptr) return nullptr;
  head_ = header->lpNext;
  // Otherwise the next Add would link its header behind one that has already been handed back.
  if (head_ == nullptr) tail_ = nullptr;
  --size_;
  header->lpNext = nullptr;
  header->dwFlags = (header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
  return header;
}

std::size_t BufferQueue::CopyIntoFront(const std::byte* data, std::size_t size) {
  // The queue must not be empty; Record checks that before each call.
  WAVEHDR& header = *head_;
  // The clamp keeps the unsigned subtraction from wrapping. With 900 of 1000 bytes recorded and
  // 300 offered, 100 are copied and Record carries the other 200 to the next buffer.
  const std::size_t room =
      header.dwBufferLength - std::min(header.dwBytesRecorded, header.dwBufferLength);
  const std::size_t copied = std::min(room, size);
  std::memcpy(header.lpData + header.dwBytesRecorded, data, copied);
  header.dwBytesRecorded += static_cast<DWORD>(copied);
  return copied;
}
