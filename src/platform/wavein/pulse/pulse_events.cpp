/*
 * Serves PulseAudio's main-loop interface from three lists of heap-allocated events: descriptors,
 * timers and deferred calls. The library enters through api_, whose userdata leads back to the
 * PulseEvents, while Free gets only an event and finds the loop through its owner field. Iterate
 * either runs the enabled deferred calls, or polls and then runs the due timers and the fired
 * watches. Freeing only marks an event dead; Sweep destroys it once depth_ is zero, so the
 * pointers a running pass holds stay valid. No lock is taken here, so calls must not overlap
 * between threads.
 */
#include "platform/wavein/pulse/pulse_events.h"

#include <poll.h>
#include <sys/time.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>

namespace {

using Clock = std::chrono::steady_clock;

// The library marks a time taken from the monotonic clock by this bit of the microseconds;
// it does so only for its own main loop, but a marked time must not be read as a date.
constexpr long kMonotonicTimeFlag = 1L << 30;

Clock::time_point DueTime(const timeval& when) {
  using std::chrono::microseconds;
  using std::chrono::seconds;
  // Microseconds within a second stay below 2^20, so bit 30 cannot belong to an ordinary time. A
  // marked 1.5 s arrives as tv_usec 1074241824, and clearing the bit leaves 500000.
  if ((when.tv_usec & kMonotonicTimeFlag) != 0) {
    // The steady clock is the monotonic one the library reads.
    return Clock::time_point(seconds(when.tv_sec) +
                             microseconds(when.tv_usec & ~kMonotonicTimeFlag));
  }
  // A date is turned into a distance from now and laid onto the steady clock: 20 ms ahead becomes
  // now plus 20 ms, and a past date is due at once. Later changes of the system date do not move
  // the timer.
  const auto date = std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(seconds(when.tv_sec) +
                                                                      microseconds(when.tv_usec)));
  return Clock::now() +
         std::chrono::duration_cast<Clock::duration>(date - std::chrono::system_clock::now());
}

short PollEvents(pa_io_event_flags_t events) {
  short wanted = 0;
  if ((events & PA_IO_EVENT_INPUT) != 0) wanted |= POLLIN;
  if ((events & PA_IO_EVENT_OUTPUT) != 0) wanted |= POLLOUT;
  // poll() reports hang-up and error whether asked for or not, so a callback can receive these two
  // flags without having requested them.
  if ((events & PA_IO_EVENT_HANGUP) != 0) wanted |= POLLHUP;
  if ((events & PA_IO_EVENT_ERROR) != 0) wanted |= POLLERR;
  return wanted;
}

pa_io_event_flags_t IoEvents(short revents) {
  unsigned flags = PA_IO_EVENT_NULL;
  if ((revents & POLLIN) != 0) flags |= PA_IO_EVENT_INPUT;
  if ((revents & POLLOUT) != 0) flags |= PA_IO_EVENT_OUTPUT;
  if ((revents & POLLHUP) != 0) flags |= PA_IO_EVENT_HANGUP;
  if ((revents & POLLERR) != 0) flags |= PA_IO_EVENT_ERROR;
  return static_cast<pa_io_event_flags_t>(flags);
}

}  // namespace

// A freed event stays in its list, dead, until no callback is running: the library frees
// events from inside their own and each other's callbacks.
struct pa_io_event {
  PulseEvents* owner;
  int fd;
  pa_io_event_flags_t events;
  pa_io_event_cb_t callback;
  void* userdata;
  // This and `dead` come last so that the braced initialisers in the New functions can leave them
  // at their defaults.
  pa_io_event_destroy_cb_t destroy = nullptr;
  bool dead = false;
};

struct pa_time_event {
  PulseEvents* owner;
  bool enabled;
  Clock::time_point due;
  pa_time_event_cb_t callback;
  void* userdata;
  pa_time_event_destroy_cb_t destroy = nullptr;
  bool dead = false;
};

struct pa_defer_event {
  PulseEvents* owner;
  bool enabled;
  pa_defer_event_cb_t callback;
  void* userdata;
  pa_defer_event_destroy_cb_t destroy = nullptr;
  bool dead = false;
};

PulseEvents::PulseEvents(PollFunction poll, void* userdata) : poll_(poll), pollUserdata_(userdata) {
  api_.userdata = this;
  api_.io_new = &IoNew;
  api_.io_enable = &IoEnable;
  api_.io_free = &Free<pa_io_event>;
  api_.io_set_destroy = &SetDestroy<pa_io_event, pa_io_event_destroy_cb_t>;
  api_.time_new = &TimeNew;
  api_.time_restart = &TimeRestart;
  api_.time_free = &Free<pa_time_event>;
  api_.time_set_destroy = &SetDestroy<pa_time_event, pa_time_event_destroy_cb_t>;
  api_.defer_new = &DeferNew;
  api_.defer_enable = &DeferEnable;
  api_.defer_free = &Free<pa_defer_event>;
  api_.defer_set_destroy = &SetDestroy<pa_defer_event, pa_defer_event_destroy_cb_t>;
  api_.quit = &Quit;
}

PulseEvents::~PulseEvents() {
  // Everything is marked before the first destroy callback runs, so a callback that frees another
  // event only marks it again. Sweep does nothing unless depth_ is zero.
  for (auto& event : ios_) event->dead = true;
  for (auto& event : times_) event->dead = true;
  for (auto& event : defers_) event->dead = true;
  depth_ = 0;
  Sweep();
}

pa_io_event* PulseEvents::IoNew(pa_mainloop_api* api, int fd, pa_io_event_flags_t events,
                                pa_io_event_cb_t callback, void* userdata) {
  auto* self = static_cast<PulseEvents*>(api->userdata);
  // The library keeps the raw pointer, so each event has its own allocation: growing the list
  // moves the unique_ptr, not the event.
  self->ios_.push_back(
      std::make_unique<pa_io_event>(pa_io_event{self, fd, events, callback, userdata}));
  return self->ios_.back().get();
}

void PulseEvents::IoEnable(pa_io_event* event, pa_io_event_flags_t events) {
  // The new mask counts from the next poll. A watch that has already fired in the current pass
  // still gets its callback, even if its mask is cleared here.
  event->events = events;
}

pa_time_event* PulseEvents::TimeNew(pa_mainloop_api* api, const struct timeval* when,
                                    pa_time_event_cb_t callback, void* userdata) {
  auto* self = static_cast<PulseEvents*>(api->userdata);
  // Without a time the timer starts disabled, and its due time means nothing until TimeRestart
  // sets one.
  self->times_.push_back(std::make_unique<pa_time_event>(
      pa_time_event{self, when != nullptr, when != nullptr ? DueTime(*when) : Clock::time_point{},
                    callback, userdata}));
  return self->times_.back().get();
}

void PulseEvents::TimeRestart(pa_time_event* event, const struct timeval* when) {
  event->enabled = when != nullptr;
  if (when != nullptr) event->due = DueTime(*when);
}

pa_defer_event* PulseEvents::DeferNew(pa_mainloop_api* api, pa_defer_event_cb_t callback,
                                      void* userdata) {
  auto* self = static_cast<PulseEvents*>(api->userdata);
  self->defers_.push_back(
      std::make_unique<pa_defer_event>(pa_defer_event{self, true, callback, userdata}));
  return self->defers_.back().get();
}

void PulseEvents::DeferEnable(pa_defer_event* event, int enable) { event->enabled = enable != 0; }

template <typename Event>
void PulseEvents::Free(Event* event) {
  event->dead = true;
  // Inside a callback this returns at once and the memory lasts until the outermost Iterate ends.
  // Outside one, the event is destroyed before Free returns.
  event->owner->Sweep();
}

template <typename Event, typename Callback>
void PulseEvents::SetDestroy(Event* event, Callback callback) {
  event->destroy = callback;
}

void PulseEvents::Quit(pa_mainloop_api* api, int) {
  // Nothing resets this: the running pass skips its remaining callbacks and later calls to Iterate
  // return -1 at once.
  static_cast<PulseEvents*>(api->userdata)->quit_ = true;
}

int PulseEvents::Iterate(bool block) {
  if (quit_) return -1;
  // Counts nested iterations. A callback may call Iterate itself, and the inner one then leaves
  // depth_ at 1, so it frees nothing the outer one is still walking.
  ++depth_;
  int dispatched = 0;
  // A deferred call stays enabled after it has run, so until it is disabled or freed no iteration
  // polls or runs timers.
  const bool deferred = std::any_of(defers_.begin(), defers_.end(), [](const auto& event) {
    return event->enabled && !event->dead;
  });
  if (deferred) {
    // As in the library's own loop: deferred calls first, with no poll at all.
    dispatched = RunDefers();
  } else {
    polled_.clear();
    polledIos_.clear();
    for (const auto& event : ios_) {
      if (event->dead) continue;
      polled_.push_back(pollfd{event->fd, PollEvents(event->events), 0});
      polledIos_.push_back(event.get());
    }
    int timeoutMs = TimerTimeoutMs();
    if (!block) timeoutMs = 0;
    int ready = poll_(polled_.data(), polled_.size(), timeoutMs, pollUserdata_);
    // An interrupted poll counts as one with nothing ready: timers still run, but the watches are
    // skipped.
    if (ready < 0 && errno != EINTR) {
      --depth_;
      return -1;
    }
    dispatched += RunDueTimers();
    if (ready > 0 && !quit_) dispatched += RunFiredWatches();
  }
  --depth_;
  Sweep();
  return quit_ ? -1 : dispatched;
}

int PulseEvents::RunDefers() {
  int ran = 0;
  // By index: a callback may add events, which moves the list.
  for (std::size_t i = 0; i < defers_.size() && !quit_; ++i) {
    // The pointer stays good during the callback even if the list grows or the event is freed.
    // Calls added meanwhile run in this same pass, as the size is read again each round.
    pa_defer_event* event = defers_[i].get();
    if (event->dead || !event->enabled) continue;
    event->callback(&api_, event, event->userdata);
    ++ran;
  }
  return ran;
}

int PulseEvents::RunDueTimers() {
  int ran = 0;
  // Read once for the whole pass, so time spent in callbacks does not make further timers due
  // within it.
  const Clock::time_point now = Clock::now();
  for (std::size_t i = 0; i < times_.size() && !quit_; ++i) {
    pa_time_event* event = times_[i].get();
    if (event->dead || !event->enabled || event->due > now) continue;
    // Once only, unless the callback restarts it.
    event->enabled = false;
    timeval date{};
    gettimeofday(&date, nullptr);
    event->callback(&api_, event, &date, event->userdata);
    ++ran;
  }
  return ran;
}

int PulseEvents::RunFiredWatches() {
  int ran = 0;
  // Both lists bounded: a callback that ran the loop itself would have rebuilt them.
  for (std::size_t i = 0; i < polled_.size() && i < polledIos_.size() && !quit_; ++i) {
    pa_io_event* event = polledIos_[i];
    if (event->dead || polled_[i].revents == 0) continue;
    event->callback(&api_, event, event->fd, IoEvents(polled_[i].revents), event->userdata);
    ++ran;
  }
  return ran;
}

int PulseEvents::TimerTimeoutMs() const {
  bool any = false;
  Clock::time_point earliest{};
  for (const auto& event : times_) {
    if (event->dead || !event->enabled) continue;
    if (!any || event->due < earliest) earliest = event->due;
    any = true;
  }
  if (!any) return -1;
  // Rounded up so that the poll does not end before the timer is due: with 1.2 ms left it waits 2
  // ms, where 1 ms would cost an extra pass with nothing to run.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(earliest - Clock::now()).count();
  // An overdue timer gives 0. The upper bound of one day keeps the value within an int; a timer
  // further off just gets another poll after that.
  return static_cast<int>(std::clamp<std::int64_t>(left, 0, 24 * 3600 * 1000));
}

void PulseEvents::Sweep() {
  if (depth_ > 0) return;
  // A destroy callback may free further events: sweep until nothing dead is left.
  bool swept = true;
  while (swept) {
    swept = false;
    const auto sweep = [this, &swept](auto& list) {
      for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]->dead) continue;
        // Taken out of the list first, so the event outlives its own destroy callback, which may
        // add events and move the list.
        auto event = std::move(list[i]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        // The next element has slid into this place. At index 0 the unsigned value wraps and the
        // loop's increment brings it back to 0.
        --i;
        swept = true;
        if (event->destroy != nullptr) event->destroy(&api_, event.get(), event->userdata);
      }
    };
    // Makes a Free inside a destroy callback mark only; a nested sweep would erase from the list
    // being walked. If destroying a timer frees a watch, the next round collects it, since ios_
    // has already been passed.
    ++depth_;
    sweep(ios_);
    sweep(times_);
    sweep(defers_);
    --depth_;
  }
}
