/*
 * Plays the part of the wave-input device and lets a test steer it. Each device call is counted,
 * takes a scripted result if one covers that count, and otherwise passes its checks before it
 * changes the state. Added buffers wait in queue_ until ReturnNextBuffer, Reset or the playback
 * thread takes the oldest, fills it and posts it to the callback window. One mutex guards the
 * state these share, and changed_ wakes the threads waiting for a start, a buffer, a stop or the
 * end of playback.
 */
#include "support/wavein/scripted_wavein.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "support/window/post_to_window.h"

namespace {

constexpr DWORD kCallbackTypeMask = 0x00070000;

// The value is a slot in counts_, so a new WaveInCall needs kCallKinds raised with it.
std::size_t IndexOf(WaveInCall call) { return static_cast<std::size_t>(call); }

}  // namespace

ScriptedWaveIn::ScriptedWaveIn() { previous_ = InstallWaveInBackend(this); }

ScriptedWaveIn::~ScriptedWaveIn() {
  // The playback thread uses this object's members, so it must have ended before they go.
  StopPlayback();
  InstallWaveInBackend(previous_);
}

void ScriptedWaveIn::ScriptResult(WaveInCall call, int nth, MMRESULT result, int times) {
  // Ignores a script that could cover no call: nth below 1, zero times, or a negative count other
  // than kEveryCallOn.
  if (nth < 1 || times == 0 || times < kEveryCallOn) return;
  const auto first = static_cast<std::size_t>(nth);
  // The range is inclusive: nth 2 with times 5 covers calls 2 to 6, as 2 + 5 - 1 = 6.
  const std::size_t last = times == kEveryCallOn ? std::numeric_limits<std::size_t>::max()
                                                 : first + static_cast<std::size_t>(times) - 1;
  std::lock_guard lock(mutex_);
  results_.push_back({call, first, last, result});
}

bool ScriptedWaveIn::Scripted(WaveInCall call, MMRESULT& result) {
  // Counted before the search, so the first call is number 1 and a call without a script moves the
  // count on too.
  const std::size_t n = ++counts_[IndexOf(call)];
  // The latest script for a call wins, so a test can override an earlier one.
  for (auto it = results_.rbegin(); it != results_.rend(); ++it) {
    if (it->call == call && n >= it->first && n <= it->last) {
      result = it->result;
      return true;
    }
  }
  return false;
}

MMRESULT ScriptedWaveIn::Log(WaveInCall call, MMRESULT result, const WAVEHDR* header) {
  if (keepLog_) log_.push_back({call, result, header});
  return result;
}

// While closed, handle_ is null and would equal a null hwi, hence the first test.
bool ScriptedWaveIn::OwnHandle(HWAVEIN hwi) const { return hwi != nullptr && hwi == handle_; }

MMRESULT ScriptedWaveIn::Open(LPHWAVEIN phwi, UINT uDeviceID, const WAVEFORMATEX* pwfx,
                              DWORD_PTR dwCallback, DWORD_PTR dwInstance, DWORD fdwOpen) {
  const bool query = (fdwOpen & WAVE_FORMAT_QUERY) != 0;
  const WaveInCall call = query ? WaveInCall::Query : WaveInCall::Open;
  std::lock_guard lock(mutex_);
  WaveInOpenRecord record{uDeviceID, pwfx != nullptr, {}, dwCallback, dwInstance, fdwOpen};
  if (pwfx != nullptr) record.format = *pwfx;
  opens_.push_back(record);
  MMRESULT result = MMSYSERR_NOERROR;
  // A scripted result ends the call here, even MMSYSERR_NOERROR: no handle is made and *phwi stays
  // as it was.
  if (Scripted(call, result)) return Log(call, result);

  const DWORD callbackType = fdwOpen & kCallbackTypeMask;
  // Besides the query flag only the callback type may be set, and that must be a window or none.
  if ((fdwOpen & ~(WAVE_FORMAT_QUERY | kCallbackTypeMask)) != 0 ||
      (callbackType != 0 && callbackType != CALLBACK_WINDOW)) {
    return Log(call, MMSYSERR_INVALFLAG);
  }
  // A query hands out no handle, so it may leave phwi null.
  if (pwfx == nullptr || (!query && phwi == nullptr)) return Log(call, MMSYSERR_INVALPARAM);
  if (uDeviceID != kDefaultDevice && !Present(uDeviceID)) return Log(call, MMSYSERR_BADDEVICEID);
  if (!IsRecordableFormat(*pwfx)) return Log(call, WAVERR_BADFORMAT);
  // Answered ahead of the check for an open handle, so a format can be queried while the device is
  // open.
  if (query) return Log(call, MMSYSERR_NOERROR);
  if (handle_ != nullptr) return Log(call, MMSYSERR_ALLOCATED);

  // A fresh handle for every open, so a handle kept past its close is refused.
  handle_ = reinterpret_cast<HWAVEIN>(nextHandle_);
  nextHandle_ += 0x10;
  window_ = callbackType == CALLBACK_WINDOW ? reinterpret_cast<HWND>(dwCallback) : nullptr;
  started_ = false;
  *phwi = handle_;
  if (window_ != nullptr) {
    PostToWindow(window_, MM_WIM_OPEN, reinterpret_cast<WPARAM>(handle_), 0);
  }
  return Log(call, MMSYSERR_NOERROR);
}

MMRESULT ScriptedWaveIn::PrepareHeader(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh) {
  std::lock_guard lock(mutex_);
  constexpr WaveInCall call = WaveInCall::PrepareHeader;
  MMRESULT result = MMSYSERR_NOERROR;
  if (Scripted(call, result)) return Log(call, result, pwh);
  // The handle is checked before the header, so a call with both wrong reports
  // MMSYSERR_INVALHANDLE.
  if (!OwnHandle(hwi)) return Log(call, MMSYSERR_INVALHANDLE, pwh);
  if (result = CheckHeader(pwh, cbwh); result != MMSYSERR_NOERROR) return Log(call, result, pwh);
  return Log(call, BufferQueue::Prepare(*pwh), pwh);
}

MMRESULT ScriptedWaveIn::AddBuffer(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh) {
  MMRESULT result = MMSYSERR_NOERROR;
  {
    std::lock_guard lock(mutex_);
    constexpr WaveInCall call = WaveInCall::AddBuffer;
    if (Scripted(call, result)) return Log(call, result, pwh);
    if (!OwnHandle(hwi)) return Log(call, MMSYSERR_INVALHANDLE, pwh);
    if (result = CheckHeader(pwh, cbwh); result != MMSYSERR_NOERROR) return Log(call, result, pwh);
    result = Log(call, queue_.Add(*pwh), pwh);
  }
  // Wakes WaitForQueued and a playback waiting for a buffer; it comes after the unlock so that
  // they need not block on the mutex again.
  changed_.notify_all();
  return result;
}

MMRESULT ScriptedWaveIn::Start(HWAVEIN hwi) {
  MMRESULT result = MMSYSERR_NOERROR;
  {
    std::lock_guard lock(mutex_);
    constexpr WaveInCall call = WaveInCall::Start;
    if (Scripted(call, result)) return Log(call, result);
    if (!OwnHandle(hwi)) return Log(call, MMSYSERR_INVALHANDLE);
    started_ = true;
    result = Log(call, MMSYSERR_NOERROR);
  }
  // Wakes a playback that is waiting for the device to start.
  changed_.notify_all();
  return result;
}

MMRESULT ScriptedWaveIn::Reset(HWAVEIN hwi) {
  std::lock_guard lock(mutex_);
  constexpr WaveInCall call = WaveInCall::Reset;
  MMRESULT result = MMSYSERR_NOERROR;
  if (Scripted(call, result)) return Log(call, result);
  if (!OwnHandle(hwi)) return Log(call, MMSYSERR_INVALHANDLE);
  started_ = false;
  // Logged before the buffers go back, so the log shows the reset ahead of what it caused.
  Log(call, MMSYSERR_NOERROR);
  // The fills serve one reset only. A reset that was scripted or refused has returned above and
  // leaves them for the next.
  std::vector<ScriptedBuffer> fills = std::move(resetFills_);
  resetFills_.clear();
  for (std::size_t i = 0; WAVEHDR* header = queue_.PopDone(); ++i) {
    if (i < fills.size()) Fill(*header, fills[i].samples, fills[i].bytesRecorded);
    Return(header);
  }
  return MMSYSERR_NOERROR;
}

MMRESULT ScriptedWaveIn::UnprepareHeader(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh) {
  std::lock_guard lock(mutex_);
  constexpr WaveInCall call = WaveInCall::UnprepareHeader;
  MMRESULT result = MMSYSERR_NOERROR;
  if (Scripted(call, result)) return Log(call, result, pwh);
  if (!OwnHandle(hwi)) return Log(call, MMSYSERR_INVALHANDLE, pwh);
  if (result = CheckHeader(pwh, cbwh); result != MMSYSERR_NOERROR) return Log(call, result, pwh);
  return Log(call, queue_.Unprepare(*pwh), pwh);
}

MMRESULT ScriptedWaveIn::Close(HWAVEIN hwi) {
  std::lock_guard lock(mutex_);
  constexpr WaveInCall call = WaveInCall::Close;
  MMRESULT result = MMSYSERR_NOERROR;
  if (Scripted(call, result)) return Log(call, result);
  if (!OwnHandle(hwi)) return Log(call, MMSYSERR_INVALHANDLE);
  // A refused close changes nothing, so the program can reset the device and close it again.
  if (!queue_.Empty()) return Log(call, WAVERR_STILLPLAYING);
  // Posted before window_ is cleared, as it is the message's target.
  if (window_ != nullptr) PostToWindow(window_, MM_WIM_CLOSE, reinterpret_cast<WPARAM>(hwi), 0);
  handle_ = nullptr;
  window_ = nullptr;
  started_ = false;
  return Log(call, MMSYSERR_NOERROR);
}

void ScriptedWaveIn::Fill(WAVEHDR& header, std::span<const std::int16_t> samples,
                          DWORD bytesRecorded) {
  // Copies what fits: 100 samples are 200 bytes, so a buffer of 160 bytes takes the first 160.
  const std::size_t bytes = std::min(samples.size_bytes(), std::size_t{header.dwBufferLength});
  // An empty span may hold a null pointer, which memcpy must not be given.
  if (bytes > 0) std::memcpy(header.lpData, samples.data(), bytes);
  // A count given by the test need not match the bytes copied: 500 for a buffer of 160 bytes
  // becomes 160, even if the samples filled only 20.
  header.dwBytesRecorded = bytesRecorded == ScriptedBuffer::kBytesWritten
                               ? static_cast<DWORD>(bytes)
                               : std::min(bytesRecorded, header.dwBufferLength);
}

void ScriptedWaveIn::Return(WAVEHDR* header) {
  // A device opened without a callback window posts no message for its buffers.
  if (window_ == nullptr) return;
  PostToWindow(window_, MM_WIM_DATA, reinterpret_cast<WPARAM>(handle_),
               reinterpret_cast<LPARAM>(header));
}

bool ScriptedWaveIn::ReturnNextBuffer(std::span<const std::int16_t> samples, DWORD bytesRecorded) {
  std::lock_guard lock(mutex_);
  WAVEHDR* header = queue_.PopDone();
  if (header == nullptr) return false;
  Fill(*header, samples, bytesRecorded);
  Return(header);
  return true;
}

void ScriptedWaveIn::ScriptReset(std::vector<ScriptedBuffer> fills) {
  std::lock_guard lock(mutex_);
  resetFills_ = std::move(fills);
}

void ScriptedWaveIn::Play(std::vector<ScriptedBuffer> script, std::chrono::nanoseconds period,
                          std::size_t rounds) {
  // The old thread must be joined first: assigning to a std::thread that is still joinable ends
  // the program.
  StopPlayback();
  {
    std::lock_guard lock(mutex_);
    stopPlaying_ = false;
    // Set before the thread exists, so a WaitForPlayback right after Play does not take it for
    // finished. An empty script or zero rounds counts as finished and starts no thread.
    playing_ = !script.empty() && rounds > 0;
    if (!playing_) return;
  }
  player_ = std::thread(&ScriptedWaveIn::PlayLoop, this, std::move(script), period, rounds);
}

void ScriptedWaveIn::PlayLoop(std::vector<ScriptedBuffer> script, std::chrono::nanoseconds period,
                              std::size_t rounds) {
  using Clock = std::chrono::steady_clock;
  // Held for the whole loop and released only inside the waits, so other calls get their turn
  // there.
  std::unique_lock lock(mutex_);
  Clock::time_point tick = Clock::now();
  // True from the outset, so the first entry sets the clock even when the device was started
  // before Play.
  bool waitedForStart = true;
  for (std::size_t round = 0; round < rounds; ++round) {
    for (const ScriptedBuffer& entry : script) {
      if (!started_) {
        changed_.wait(lock, [this] { return stopPlaying_ || started_; });
        waitedForStart = true;
      }
      if (stopPlaying_) break;
      if (period.count() == 0) {
        // A reset during this wait empties the queue and clears started_, so the entry goes on
        // waiting for both.
        changed_.wait(lock, [this] { return stopPlaying_ || (started_ && !queue_.Empty()); });
        if (stopPlaying_) break;
      } else {
        // The clock starts with the recording; a stopped device captures nothing.
        if (waitedForStart) tick = Clock::now();
        waitedForStart = false;
        // Counted from the last tick and not from now, so delays do not add up: with a 10 ms
        // period entries fall due 10, 20 and 30 ms after the start, even if the second is handled
        // at 23.
        tick += period;
        // Only a stop cuts the wait short; other notifications just recheck the condition.
        changed_.wait_until(lock, tick, [this] { return stopPlaying_; });
        if (stopPlaying_) break;
      }
      // The device may have been reset during the wait, and the entry is then lost just as with an
      // empty queue.
      if (WAVEHDR* header = started_ ? queue_.PopDone() : nullptr) {
        Fill(*header, entry.samples, entry.bytesRecorded);
        Return(header);
      } else {
        ++lost_;
      }
      ++played_;
    }
    // The breaks above leave only the inner loop; this one ends the rounds.
    if (stopPlaying_) break;
  }
  playing_ = false;
  changed_.notify_all();
}

bool ScriptedWaveIn::WaitForPlayback(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // True at once when nothing plays, and also for a playback that was stopped early. One whose
  // device is never started runs into the timeout.
  return changed_.wait_for(lock, timeout, [this] { return !playing_; });
}

void ScriptedWaveIn::StopPlayback() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so the player cannot miss it between checking its condition and going to
    // sleep.
    stopPlaying_ = true;
  }
  changed_.notify_all();
  // Joined with the mutex free, because the player needs it to leave its wait.
  if (player_.joinable()) player_.join();
  std::lock_guard lock(mutex_);
  playing_ = false;
}

bool ScriptedWaveIn::WaitForQueued(std::size_t count, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return queue_.Size() >= count; });
}

std::vector<WaveInCallRecord> ScriptedWaveIn::Calls() const {
  std::lock_guard lock(mutex_);
  return log_;
}

std::vector<WaveInOpenRecord> ScriptedWaveIn::Opens() const {
  std::lock_guard lock(mutex_);
  return opens_;
}

// Counts scripted and refused calls as well as those that succeeded.
std::size_t ScriptedWaveIn::CallCount(WaveInCall call) const {
  std::lock_guard lock(mutex_);
  return counts_[IndexOf(call)];
}

void ScriptedWaveIn::KeepCallLog(bool keep) {
  std::lock_guard lock(mutex_);
  keepLog_ = keep;
  // Turning the log off also drops what it held and asks for its memory back.
  if (!keep) {
    log_.clear();
    log_.shrink_to_fit();
  }
}

// Play does not set the counts back, so they add up over successive playbacks.
std::size_t ScriptedWaveIn::PlayedCount() const {
  std::lock_guard lock(mutex_);
  return played_;
}

std::size_t ScriptedWaveIn::LostCount() const {
  std::lock_guard lock(mutex_);
  return lost_;
}

std::size_t ScriptedWaveIn::QueuedBuffers() const {
  std::lock_guard lock(mutex_);
  return queue_.Size();
}

// Changes only later opens; a device already open stays open when its input leaves the list.
void ScriptedWaveIn::ScriptInputs(std::optional<std::vector<WaveInput>> inputs) {
  std::lock_guard lock(mutex_);
  inputs_ = std::move(inputs);
}

std::optional<std::vector<WaveInput>> ScriptedWaveIn::Inputs() {
  std::lock_guard lock(mutex_);
  return inputs_;
}

UINT ScriptedWaveIn::DefaultDevice() { return kDefaultDevice; }

// False for every device when the list is nullopt; Open lets the default device through without
// asking here.
bool ScriptedWaveIn::Present(UINT device) const {
  return inputs_ && std::any_of(inputs_->begin(), inputs_->end(), [device](const WaveInput& input) {
           return input.device == device;
         });
}

bool ScriptedWaveIn::IsOpen() const {
  std::lock_guard lock(mutex_);
  return handle_ != nullptr;
}

// Cleared by a Reset or Close that goes through, not by the queue running empty.
bool ScriptedWaveIn::IsStarted() const {
  std::lock_guard lock(mutex_);
  return started_;
}

HWAVEIN ScriptedWaveIn::Handle() const {
  std::lock_guard lock(mutex_);
  return handle_;
}
