#include "platform/wavein/pulse/pulse_device.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <utility>

#include "platform/wavein/pulse/pulse_client.h"
#include "platform/winuser/winuser.h"

namespace {

pa_sample_spec SampleSpecOf(const WAVEFORMATEX& format) {
  pa_sample_spec sampleSpec{};
  sampleSpec.format = format.wBitsPerSample == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
  sampleSpec.rate = format.nSamplesPerSec;
  sampleSpec.channels = static_cast<std::uint8_t>(format.nChannels);
  return sampleSpec;
}

// Requests that need no answer: the program never waits on the server after the open.
void Forget(pa_operation* operation) {
  if (operation != nullptr) pa_operation_unref(operation);
}

}  // namespace

class PulseDevice::Lock {
 public:
  explicit Lock(PulseLoop& loop) : loop_(loop) { loop_.Lock(); }
  ~Lock() { loop_.Unlock(); }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  PulseLoop& loop_;
};

struct PulseCallbacks {
  static void ContextState(pa_context* context, void* userdata) {
    auto* device = static_cast<PulseDevice*>(userdata);
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) device->ConnectionLost();
    device->loop_.Signal();
  }

  static void StreamState(pa_stream* stream, void* userdata) {
    auto* device = static_cast<PulseDevice*>(userdata);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) device->ConnectionLost();
    device->loop_.Signal();
  }

  static void Read(pa_stream* stream, std::size_t readable, void* userdata) {
    static_cast<PulseDevice*>(userdata)->Recorded(stream, readable);
  }

  static void SourceInfo(pa_context*, const pa_source_info* info, int, void* userdata) {
    auto* device = static_cast<PulseDevice*>(userdata);
    if (info != nullptr) device->sourceFound_ = true;
    device->loop_.Signal();
  }

  static void Timeout(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* userdata) {
    auto* device = static_cast<PulseDevice*>(userdata);
    device->timedOut_ = true;
    device->loop_.Signal();
  }
};

PulseDevice::~PulseDevice() { Shutdown(); }

// With the loop's lock held: waits until `done()` or the server timeout.
template <typename Done>
bool PulseDevice::WaitUntil(Done done) {
  timedOut_ = false;
  pa_time_event* timer = pa_context_rttime_new(context_, pa_rtclock_now() + kServerTimeout,
                                               PulseCallbacks::Timeout, this);
  while (!done() && !timedOut_) loop_.Wait();
  if (timer != nullptr) loop_.Api()->time_free(timer);
  return done();
}

MMRESULT PulseDevice::Connect() {
  if (!loop_.Valid()) return MMSYSERR_NOMEM;
  loop_.SetRestPlanner([this] { return RestBeforeNextBuffer(); });
  context_ = NewNamedContext(loop_.Api());
  if (context_ == nullptr) return MMSYSERR_NOMEM;
  pa_context_set_state_callback(context_, PulseCallbacks::ContextState, this);
  if (!StartConnecting(context_)) return MMSYSERR_NODRIVER;
  if (!loop_.Start()) return MMSYSERR_NOMEM;
  Lock lock(loop_);
  const bool settled = WaitUntil([this] {
    return !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)) ||
           pa_context_get_state(context_) == PA_CONTEXT_READY;
  });
  return settled && pa_context_get_state(context_) == PA_CONTEXT_READY ? MMSYSERR_NOERROR
                                                                       : MMSYSERR_NODRIVER;
}

MMRESULT PulseDevice::FindSource() {
  Lock lock(loop_);
  sourceFound_ = false;
  pa_operation* lookup = pa_context_get_source_info_by_name(
      context_, source_.empty() ? "@DEFAULT_SOURCE@" : source_.c_str(), PulseCallbacks::SourceInfo,
      this);
  if (lookup == nullptr) return MMSYSERR_NODRIVER;
  const bool answered =
      WaitUntil([lookup] { return pa_operation_get_state(lookup) != PA_OPERATION_RUNNING; });
  if (!answered) pa_operation_cancel(lookup);
  pa_operation_unref(lookup);
  if (!answered || pa_context_get_state(context_) != PA_CONTEXT_READY) return MMSYSERR_NODRIVER;
  return sourceFound_ ? MMSYSERR_NOERROR : MMSYSERR_BADDEVICEID;
}

MMRESULT PulseDevice::OpenStream(const WAVEFORMATEX& format, std::size_t fragmentBytes) {
  Lock lock(loop_);
  const pa_sample_spec sampleSpec = SampleSpecOf(format);
  pa_proplist* properties = NamedProperties();
  stream_ =
      pa_stream_new_with_proplist(context_, kApplicationName, &sampleSpec, nullptr, properties);
  pa_proplist_free(properties);
  if (stream_ == nullptr) return MMSYSERR_NOMEM;
  pa_stream_set_state_callback(stream_, PulseCallbacks::StreamState, this);
  pa_stream_set_read_callback(stream_, PulseCallbacks::Read, this);

  // One buffer per fragment, and the source's latency adjusted to it, so a buffer reaches
  // the window about one buffer period after its last sample rather than in bursts.
  pa_buffer_attr attributes{};
  attributes.maxlength = static_cast<std::uint32_t>(-1);
  attributes.tlength = static_cast<std::uint32_t>(-1);
  attributes.prebuf = static_cast<std::uint32_t>(-1);
  attributes.minreq = static_cast<std::uint32_t>(-1);
  attributes.fragsize = static_cast<std::uint32_t>(fragmentBytes);
  // The default source is left to the server, which moves the stream when the user picks
  // another default. A source chosen by name is that one or none: were it moved, the meter
  // would show another input's level under the chosen one's name.
  const char* device = source_.empty() ? nullptr : source_.c_str();
  const auto flags =
      static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY |
                                     (device != nullptr ? PA_STREAM_DONT_MOVE : 0));
  if (pa_stream_connect_record(stream_, device, &attributes, flags) < 0) {
    return MMSYSERR_ALLOCATED;
  }
  const bool settled = WaitUntil([this] {
    const pa_stream_state_t state = pa_stream_get_state(stream_);
    return state != PA_STREAM_CREATING && state != PA_STREAM_UNCONNECTED;
  });
  if (!settled || pa_stream_get_state(stream_) != PA_STREAM_READY) return MMSYSERR_ALLOCATED;
  bytesPerSecond_ = format.nAvgBytesPerSec;
  open_ = true;
  return MMSYSERR_NOERROR;
}

// The program's per-buffer calls take only the queue's lock: the event loop's lock is held
// for the whole of each pass of the loop, and waiting on it here would wake this thread a
// second time for every buffer returned.
MMRESULT PulseDevice::Prepare(WAVEHDR& header) {
  std::lock_guard lock(queueMutex_);
  return BufferQueue::Prepare(header);
}

MMRESULT PulseDevice::Unprepare(WAVEHDR& header) {
  std::lock_guard lock(queueMutex_);
  return queue_.Unprepare(header);
}

MMRESULT PulseDevice::Add(WAVEHDR& header) {
  std::lock_guard lock(queueMutex_);
  if (lost_) return MMSYSERR_NODRIVER;
  return queue_.Add(header);
}

MMRESULT PulseDevice::Start() {
  Lock lock(loop_);
  if (lost_) return MMSYSERR_NODRIVER;
  started_ = true;
  Forget(pa_stream_cork(stream_, 0, nullptr, nullptr));
  return MMSYSERR_NOERROR;
}

MMRESULT PulseDevice::Reset() {
  Lock lock(loop_);
  started_ = false;
  if (!lost_) {
    // Stale audio must not land in the buffers of a later start.
    DropHeld();
    Forget(pa_stream_cork(stream_, 1, nullptr, nullptr));
    Forget(pa_stream_flush(stream_, nullptr, nullptr));
  }
  ReturnAll();
  return MMSYSERR_NOERROR;
}

bool PulseDevice::HasQueuedBuffers() {
  std::lock_guard lock(queueMutex_);
  return !queue_.Empty();
}

// Takes exactly what the library said is readable: every call into it costs a system call of
// its own, and what arrives later brings a call of this again.
//
// The last fragment read is dropped only when the next one is here. Over POSIX shared memory
// the library maps the server's whole memory segment while any block of it is held and
// unmaps it when the last one goes: dropping every block as soon as it is read costs an open,
// a map and an unmap of that segment for every block the server sends.
void PulseDevice::Recorded(pa_stream* stream, std::size_t readable) {
  if (heldBytes_ > 0) {
    readable -= std::min(heldBytes_, readable);
    DropHeld();
  }
  while (readable > 0) {
    const void* data = nullptr;
    std::size_t size = 0;
    if (pa_stream_peek(stream, &data, &size) < 0 || size == 0) return;
    readable -= std::min(size, readable);
    // A hole (no data) is skipped; audio while stopped or with no buffer queued is dropped.
    if (data != nullptr && started_) {
      largestBlock_ = std::max(largestBlock_, size);
      // Handed back once the queue's lock is released, so the program's next call does not
      // wait for it.
      WAVEHDR* filled = nullptr;
      WAVEHDR** last = &filled;
      {
        std::lock_guard lock(queueMutex_);
        queue_.Record(static_cast<const std::byte*>(data), size, [&last](WAVEHDR* header) {
          *last = header;
          last = &header->lpNext;
        });
      }
      if (filled != nullptr) {
        largestBlockBefore_ = std::exchange(largestBlock_, 0);
        ++buffersFilled_;
      }
      ReturnChain(filled);
    }
    if (readable == 0) {
      heldBytes_ = size;
      return;
    }
    pa_stream_drop(stream);
  }
}

void PulseDevice::DropHeld() {
  if (heldBytes_ == 0) return;
  heldBytes_ = 0;
  pa_stream_drop(stream_);
}

// The server sends the audio in blocks as its source produces them, often several to a
// buffer; waking for each costs more than measuring the buffer. The block holding the front
// buffer's last byte is at most its missing bytes, rounded up to whole blocks, away, and the
// event loop may sleep that long once all that arrived is read.
PulseLoop::RestPlan PulseDevice::RestBeforeNextBuffer() {
  const std::size_t block = std::max(largestBlock_, largestBlockBefore_);
  if (!started_ || block == 0 || bytesPerSecond_ == 0) return {};
  std::size_t missing = 0;
  {
    std::lock_guard lock(queueMutex_);
    if (queue_.Empty()) return {};
    const WAVEHDR& front = *queue_.Front();
    missing = front.dwBufferLength - std::min(front.dwBytesRecorded, front.dwBufferLength);
  }
  const std::size_t blocks = (missing + block - 1) / block;
  const auto audio = std::chrono::microseconds(
      static_cast<std::int64_t>(blocks * block * 1'000'000 / bytesPerSecond_));
  return {audio, buffersFilled_};
}

void PulseDevice::ConnectionLost() {
  if (!open_) return;
  {
    std::lock_guard lock(queueMutex_);
    if (lost_) return;
    lost_ = true;
  }
  started_ = false;
  ReturnAll();
}

void PulseDevice::ReturnAll() {
  WAVEHDR* done = nullptr;
  WAVEHDR** last = &done;
  {
    std::lock_guard lock(queueMutex_);
    while (WAVEHDR* header = queue_.PopDone()) {
      *last = header;
      last = &header->lpNext;
    }
  }
  ReturnChain(done);
}

void PulseDevice::ReturnChain(WAVEHDR* header) {
  while (header != nullptr) {
    // Once posted the header is the program's again: read the link first and clear it.
    WAVEHDR* next = header->lpNext;
    header->lpNext = nullptr;
    Return(header);
    header = next;
  }
}

void PulseDevice::Return(WAVEHDR* header) {
  if (window_ == nullptr) return;
  PostMessageA(window_, MM_WIM_DATA, reinterpret_cast<WPARAM>(Handle()),
               reinterpret_cast<LPARAM>(header));
}

void PulseDevice::Shutdown() {
  if (!loop_.Valid()) return;
  {
    Lock lock(loop_);
    open_ = false;
    if (stream_ != nullptr) {
      pa_stream_set_state_callback(stream_, nullptr, nullptr);
      pa_stream_set_read_callback(stream_, nullptr, nullptr);
      pa_stream_disconnect(stream_);
      pa_stream_unref(stream_);
      stream_ = nullptr;
    }
    if (context_ != nullptr) {
      pa_context_set_state_callback(context_, nullptr, nullptr);
      pa_context_disconnect(context_);
      pa_context_unref(context_);
      context_ = nullptr;
    }
  }
  loop_.Stop();
}
