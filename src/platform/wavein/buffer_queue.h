// The rules every wave-input device applies to the program's headers, and the buffers
// added to a device, kept in the order they were added.
#pragma once

#include <cstddef>

#include "platform/wavein/wavein.h"

// A header as prepare, add and unprepare take it: present, of our WAVEHDR's size (48 bytes
// on 64-bit, not Win32's 32), with a data block to record into.
MMRESULT CheckHeader(const WAVEHDR* pwh, UINT cbwh);

// Whether a device records this format: PCM, 8 or 16 bits, mono or stereo, 8 to 192 kHz,
// with block and byte rates that agree with it.
bool IsRecordableFormat(const WAVEFORMATEX& format);

// Linked through the headers' own lpNext, so queueing allocates nothing. The owner guards
// it with its lock; while a buffer is in here the device owns it.
class BufferQueue {
 public:
  static MMRESULT Prepare(WAVEHDR& header);
  MMRESULT Unprepare(WAVEHDR& header) const;
  MMRESULT Add(WAVEHDR& header);

  bool Empty() const { return head_ == nullptr; }
  std::size_t Size() const { return size_; }
  WAVEHDR* Front() const { return head_; }

  // Takes the oldest buffer off, marked done with what it has recorded so far; from here on
  // it is the program's again and must not be touched once handed back.
  WAVEHDR* PopDone();

  // Records bytes into the queued buffers in order, handing each one that fills up to
  // `returned`. Bytes for which no buffer is queued are dropped.
  template <typename Returned>
  void Record(const std::byte* data, std::size_t size, Returned&& returned) {
    while (size > 0 && head_ != nullptr) {
      const std::size_t copied = CopyIntoFront(data, size);
      data += copied;
      size -= copied;
      if (head_->dwBytesRecorded >= head_->dwBufferLength) returned(PopDone());
    }
  }

 private:
  std::size_t CopyIntoFront(const std::byte* data, std::size_t size);

  WAVEHDR* head_ = nullptr;
  WAVEHDR* tail_ = nullptr;
  std::size_t size_ = 0;
};
