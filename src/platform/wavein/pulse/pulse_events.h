// The PulseAudio library's main-loop interface, served by the program itself for a loop that
// runs inside the window thread's event loop.
//
// The library's own main loop writes to a wake-up pipe whenever a watch, a timer or a
// deferred call changes, in case another thread is blocked in it: over a socket that is two
// writes and a read of the pipe for every message the server sends, though on one thread
// nobody is ever blocked there. Here those changes are plain assignments, and one iteration
// is a poll of the watched descriptors and the calls that are due, in the library's order.
#pragma once

#include <poll.h>
#include <pulse/mainloop-api.h>

#include <chrono>
#include <memory>
#include <vector>

class PulseEvents {
 public:
  // Waits for the descriptors, as poll() does; may hand back a result without waiting.
  using PollFunction = int (*)(pollfd* fds, unsigned long count, int timeoutMs, void* userdata);

  PulseEvents(PollFunction poll, void* userdata);
  // Frees every event left, telling each one's owner as the library expects.
  ~PulseEvents();
  PulseEvents(const PulseEvents&) = delete;
  PulseEvents& operator=(const PulseEvents&) = delete;

  pa_mainloop_api* Api() { return &api_; }

  // One iteration: the deferred calls that are enabled if there are any, otherwise a poll
  // (waiting at most until the next timer when `block`, not at all otherwise), then the
  // timers that are due and the watches that fired. The number of callbacks run; -1 once
  // the library asked the loop to quit.
  int Iterate(bool block);

 private:
  static pa_io_event* IoNew(pa_mainloop_api* api, int fd, pa_io_event_flags_t events,
                            pa_io_event_cb_t callback, void* userdata);
  static void IoEnable(pa_io_event* event, pa_io_event_flags_t events);
  static pa_time_event* TimeNew(pa_mainloop_api* api, const struct timeval* when,
                                pa_time_event_cb_t callback, void* userdata);
  static void TimeRestart(pa_time_event* event, const struct timeval* when);
  static pa_defer_event* DeferNew(pa_mainloop_api* api, pa_defer_event_cb_t callback,
                                  void* userdata);
  static void DeferEnable(pa_defer_event* event, int enable);
  // Every kind of event is freed and given its destroy callback alike.
  template <typename Event>
  static void Free(Event* event);
  template <typename Event, typename Callback>
  static void SetDestroy(Event* event, Callback callback);
  static void Quit(pa_mainloop_api* api, int retval);

  int RunDefers();
  int RunDueTimers();
  int RunFiredWatches();
  // The poll timeout for the earliest enabled timer, or -1 when none is.
  int TimerTimeoutMs() const;
  // Frees what was freed during the iteration, once no callback is running.
  void Sweep();

  pa_mainloop_api api_{};
  PollFunction poll_;
  void* pollUserdata_;
  bool quit_ = false;
  int depth_ = 0;
  // The library's event types, defined by the program that serves them.
  std::vector<std::unique_ptr<pa_io_event>> ios_;
  std::vector<std::unique_ptr<pa_time_event>> times_;
  std::vector<std::unique_ptr<pa_defer_event>> defers_;
  // The last poll's descriptors and their watches, in the same order; kept from one
  // iteration to the next, so a buffer's passes allocate nothing.
  std::vector<pollfd> polled_;
  std::vector<pa_io_event*> polledIos_;
};
