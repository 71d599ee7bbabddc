// One open wave-input device on the sound server: its event loop, connection and
// record stream, and the buffers the program has queued with it.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>

#include "platform/wavein/buffer_queue.h"
#include "platform/wavein/pulse/pulse_loop.h"
#include "platform/wavein/wavein.h"

struct pa_context;
struct pa_stream;

class PulseDevice {
 public:
  // Records the source named `source`, or the server's default source when it is empty;
  // `window` receives MM_WIM_DATA for every returned buffer (none when null).
  PulseDevice(HWND window, std::string source) : window_(window), source_(std::move(source)) {}
  ~PulseDevice();
  PulseDevice(const PulseDevice&) = delete;
  PulseDevice& operator=(const PulseDevice&) = delete;

  // Connects to the server; MMSYSERR_NODRIVER when it cannot be reached in time.
  MMRESULT Connect();
  // MMSYSERR_BADDEVICEID when the server has no such source now (no default source at all,
  // for the default).
  MMRESULT FindSource();
  // A corked record stream in this format from the source, delivering in fragments
  // of `fragmentBytes`; MMSYSERR_ALLOCATED when the server refuses it.
  MMRESULT OpenStream(const WAVEFORMATEX& format, std::size_t fragmentBytes);

  MMRESULT Prepare(WAVEHDR& header);
  MMRESULT Unprepare(WAVEHDR& header);
  MMRESULT Add(WAVEHDR& header);
  MMRESULT Start();
  MMRESULT Reset();
  bool HasQueuedBuffers();

  // The device's address: unique while it is open, and looked up among the open devices
  // before any use, so a stale handle is refused rather than followed.
  HWAVEIN Handle() { return reinterpret_cast<HWAVEIN>(this); }
  HWND Window() const { return window_; }

  // Disconnects and ends the event loop. Safe to call twice.
  void Shutdown();

 private:
  class Lock;

  template <typename Done>
  bool WaitUntil(Done done);
  void Recorded(pa_stream* stream, std::size_t readable);
  // Lets go of the fragment last read, which is kept until the next one is read.
  void DropHeld();
  // With nothing to read: how much audio must still arrive before the block that completes
  // the front buffer is here.
  PulseLoop::RestPlan RestBeforeNextBuffer();
  void ConnectionLost();
  void ReturnAll();
  // Returns the headers linked through lpNext, oldest first.
  void ReturnChain(WAVEHDR* header);
  void Return(WAVEHDR* header);

  // The server's callbacks, run by the event loop with its lock held.
  friend struct PulseCallbacks;

  const HWND window_;
  const std::string source_;
  PulseLoop loop_;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;

  // Guarded by the queue's lock, which may be taken with the event loop's lock held, never
  // the other way round. The lost flag is set with both held, so either lock reads it.
  std::mutex queueMutex_;
  BufferQueue queue_;
  bool lost_ = false;

  // Guarded by the event loop's lock from here on.
  std::size_t bytesPerSecond_ = 0;
  // The largest block the server sent for this buffer and for the one before.
  std::size_t largestBlock_ = 0;
  std::size_t largestBlockBefore_ = 0;
  std::uint64_t buffersFilled_ = 0;
  // The size of the fragment read and not yet dropped; zero when none is held.
  std::size_t heldBytes_ = 0;
  bool started_ = false;
  bool open_ = false;
  bool timedOut_ = false;
  bool sourceFound_ = false;
};
