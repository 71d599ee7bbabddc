// A wave-input device driven by a test script instead of the sound server. While one exists
// every waveIn* call goes to it: the test chooses each call's result, the samples each
// buffer comes back with and when, and reads back the calls it got, in order.
//
// Unless scripted otherwise it behaves like a sound device: device 0 (the default input) and
// the devices of the inputs scripted as present, the same format
// and header checks, buffers returned in the order added (MM_WIM_DATA, lParam = header),
// MM_WIM_OPEN and MM_WIM_CLOSE posted on open and close, a reset returning every queued
// buffer at once, and WAVERR_STILLPLAYING from a close while buffers are queued. It never
// records anything by itself: buffers come back only through ReturnNextBuffer, Play or a
// reset. All members are safe to call from any thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "platform/wavein/buffer_queue.h"
#include "platform/wavein/wavein_backend.h"

enum class WaveInCall {
  Query,  // waveInOpen with WAVE_FORMAT_QUERY
  Open,
  PrepareHeader,
  AddBuffer,
  Start,
  Reset,
  UnprepareHeader,
  Close,
};

struct WaveInCallRecord {
  WaveInCall call;
  MMRESULT result;
  const WAVEHDR* header;  // the header passed, null for calls without one
};

// What one waveInOpen was given, the format query included.
struct WaveInOpenRecord {
  UINT deviceId;
  bool formatGiven;
  WAVEFORMATEX format;  // all zero when none was given
  DWORD_PTR callback;
  DWORD_PTR instance;
  DWORD flags;
};

// What one buffer comes back with.
struct ScriptedBuffer {
  // dwBytesRecorded becomes the number of bytes the samples filled.
  static constexpr DWORD kBytesWritten = 0xFFFFFFFF;

  std::vector<std::int16_t> samples;    // written from the data block's start, as far as it goes
  DWORD bytesRecorded = kBytesWritten;  // else dwBytesRecorded (at most the buffer's length)
};

class ScriptedWaveIn final : public WaveInBackend {
 public:
  static constexpr int kEveryCallOn = -1;

  // Installs the device; it stays in place until destroyed.
  ScriptedWaveIn();
  // Stops any playback and puts the sound server back. Buffers still queued stay with the
  // program's memory untouched; a handle still open becomes invalid.
  ~ScriptedWaveIn() override;
  ScriptedWaveIn(const ScriptedWaveIn&) = delete;
  ScriptedWaveIn& operator=(const ScriptedWaveIn&) = delete;

  // The `nth` call (counting from 1) of this kind returns `result` and does nothing else;
  // so do the `times - 1` calls of that kind after it (kEveryCallOn: all later ones).
  // E.g. ScriptResult(WaveInCall::AddBuffer, 2, 5) fails the second waveInAddBuffer.
  void ScriptResult(WaveInCall call, int nth, MMRESULT result, int times = 1);

  // Fills the oldest queued buffer with `samples` (as many as fit), sets dwBytesRecorded
  // (clamped to the buffer's length; by default the bytes written) and the done flag, and
  // posts its MM_WIM_DATA. Works whether or not the device is started. False when no
  // buffer is queued.
  bool ReturnNextBuffer(std::span<const std::int16_t> samples,
                        DWORD bytesRecorded = ScriptedBuffer::kBytesWritten);

  // What the next waveInReset writes into the buffers it returns, oldest first; buffers
  // beyond the list come back with 0 bytes recorded and their data block untouched.
  void ScriptReset(std::vector<ScriptedBuffer> fills);

  // Plays `script` `rounds` times over on a thread of its own while the device is started.
  // With a period, one entry per period goes to the oldest queued buffer, or is lost when
  // none is queued (as audio is); with a zero period each entry waits for a queued buffer,
  // which runs the program's buffer cycle as fast as it goes. Replaces any playback.
  void Play(std::vector<ScriptedBuffer> script, std::chrono::nanoseconds period,
            std::size_t rounds = 1);
  // Waits until the playback has used up its script; false on timeout.
  bool WaitForPlayback(std::chrono::milliseconds timeout);
  void StopPlayback();

  // Waits until at least `count` buffers are queued; false on timeout.
  bool WaitForQueued(std::size_t count, std::chrono::milliseconds timeout);

  std::vector<WaveInCallRecord> Calls() const;
  // The arguments of every waveInOpen, in order, whatever its result.
  std::vector<WaveInOpenRecord> Opens() const;
  std::size_t CallCount(WaveInCall call) const;
  // The log grows with every call; a long soak turns it off (the counts go on).
  void KeepCallLog(bool keep);
  // Entries played so far: returned to the program, or lost for want of a queued buffer.
  std::size_t PlayedCount() const;
  std::size_t LostCount() const;

  // The inputs the system lists from now on (nullopt: it cannot be asked); by default none
  // besides the default input, device 0. A present input's device can be opened.
  void ScriptInputs(std::optional<std::vector<WaveInput>> inputs);

  std::size_t QueuedBuffers() const;
  bool IsOpen() const;
  bool IsStarted() const;
  HWAVEIN Handle() const;  // null while closed

  MMRESULT Open(LPHWAVEIN phwi, UINT uDeviceID, const WAVEFORMATEX* pwfx, DWORD_PTR dwCallback,
                DWORD_PTR dwInstance, DWORD fdwOpen) override;
  MMRESULT PrepareHeader(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh) override;
  MMRESULT AddBuffer(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh) override;
  MMRESULT Start(HWAVEIN hwi) override;
  MMRESULT Reset(HWAVEIN hwi) override;
  MMRESULT UnprepareHeader(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh) override;
  MMRESULT Close(HWAVEIN hwi) override;
  std::optional<std::vector<WaveInput>> Inputs() override;
  UINT DefaultDevice() override;

 private:
  struct ScriptedResult {
    WaveInCall call;
    std::size_t first;
    std::size_t last;  // inclusive
    MMRESULT result;
  };
  static constexpr std::size_t kCallKinds = 8;
  static constexpr UINT kDefaultDevice = 0;

  // With mutex_ held: counts the call and gives its scripted result, if any.
  bool Scripted(WaveInCall call, MMRESULT& result);
  MMRESULT Log(WaveInCall call, MMRESULT result, const WAVEHDR* header = nullptr);
  bool OwnHandle(HWAVEIN hwi) const;
  // With mutex_ held: whether `device` is a present input's.
  bool Present(UINT device) const;
  void Fill(WAVEHDR& header, std::span<const std::int16_t> samples, DWORD bytesRecorded);
  void Return(WAVEHDR* header);
  void PlayLoop(std::vector<ScriptedBuffer> script, std::chrono::nanoseconds period,
                std::size_t rounds);

  WaveInBackend* previous_ = nullptr;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<ScriptedResult> results_;
  std::size_t counts_[kCallKinds] = {};
  std::vector<WaveInCallRecord> log_;
  std::vector<WaveInOpenRecord> opens_;
  bool keepLog_ = true;
  std::vector<ScriptedBuffer> resetFills_;
  std::optional<std::vector<WaveInput>> inputs_ = std::vector<WaveInput>{};

  BufferQueue queue_;
  HWAVEIN handle_ = nullptr;
  std::uintptr_t nextHandle_ = 0x5A000;
  HWND window_ = nullptr;
  bool started_ = false;

  std::thread player_;
  bool stopPlaying_ = false;
  bool playing_ = false;
  std::size_t played_ = 0;
  std::size_t lost_ = 0;
};
