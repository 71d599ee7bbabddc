// The PulseAudio main loop of one device, guarded by one lock that the loop holds except
// while it waits for the server.
//
// Opened on the thread that runs the program's windows, the loop runs inside that thread's
// own event loop: the server's audio is read, and the buffers are handed back, in the same
// wake-up as they are drawn. Elsewhere (a program without windows) it runs on a thread of
// its own.
//
// Either way the owner may say how much audio must arrive before there is work, and the loop
// then sleeps through the blocks the server sends until then: a recording wakes once per
// buffer rather than for every block.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct pa_mainloop;
struct pa_mainloop_api;
struct pollfd;
class PulseEvents;

class PulseLoop {
 public:
  // What the owner awaits, asked with the lock held whenever the loop has nothing to read:
  // how much more audio must arrive before there is work (zero: wait for the server as
  // usual), and a number that changes whenever that work was done.
  struct RestPlan {
    std::chrono::microseconds audio{};
    std::uint64_t done = 0;
  };
  using RestPlanner = std::function<RestPlan()>;

  PulseLoop();
  ~PulseLoop();
  PulseLoop(const PulseLoop&) = delete;
  PulseLoop& operator=(const PulseLoop&) = delete;

  // False when the loop could not be made; then nothing else may be called.
  bool Valid() const { return loop_ != nullptr || events_ != nullptr; }
  pa_mainloop_api* Api() const;
  void SetRestPlanner(RestPlanner planner) { planner_ = std::move(planner); }

  // Runs the loop in the calling thread's event loop when it has one, else on a new thread.
  bool Start();
  // Ends the loop; safe to call twice, and without a Start. Call it from the thread that
  // started it.
  void Stop();

  void Lock();
  void Unlock();
  // With the lock held, off the loop's own thread: lets the loop run until it calls Signal.
  void Wait();
  // From the loop's callbacks.
  void Signal() { signal_.notify_all(); }

 private:
  class EventLoopDriver;
  using Clock = std::chrono::steady_clock;

  static int Poll(pollfd* fds, unsigned long count, int timeoutMs, void* userdata);
  // Off the lock: when the awaited audio is known, the time it must have arrived by.
  bool PlanRest(const RestPlan& plan, Clock::time_point now, Clock::time_point& wake);
  void RunThread();
  // In the event loop: runs the loop until it would wait, then arms the waits.
  void RunPass(bool serverWoke);

  // Made on the thread that runs the program's windows: the loop served by the program
  // itself, in that thread's event loop. Elsewhere: the library's own, on a thread of its own.
  std::unique_ptr<PulseEvents> events_;
  pa_mainloop* loop_ = nullptr;
  RestPlanner planner_;
  std::mutex mutex_;
  std::condition_variable signal_;
  // A taker of the lock is waiting; a resting thread gives way at once.
  std::mutex restMutex_;
  std::condition_variable restEnded_;
  int lockWaiters_ = 0;

  // Set by Poll while the loop is guarded: when the audio read so far arrived, as best
  // known; the work count at the last rest, so a rest that proved too short is not repeated.
  Clock::time_point arrival_{};
  bool arrivalKnown_ = false;
  std::uint64_t restedFor_ = 0;

  // Exactly one of the two drivers runs the loop once started.
  std::thread thread_;
  std::unique_ptr<EventLoopDriver> driver_;
  // In the event loop: whether Poll may block (a Wait), and what it found to wait for when
  // it could not.
  bool blocking_ = true;
  bool passIdle_ = false;
  int passLocks_ = 0;
  std::vector<pollfd> idleFds_;
  int idleTimeoutMs_ = -1;
  RestPlan idlePlan_;
};
