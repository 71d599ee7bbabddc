#include "platform/wavein/pulse/pulse_loop.h"

#include "platform/wavein/pulse/pulse_events.h"

#include <poll.h>
#include <pthread.h>
#include <pulse/mainloop.h>

#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <system_error>
#include <utility>

namespace {

// Lateness allowed for a server whose clock runs a little slow, so that its block is there
// when the loop wakes rather than a moment after.
constexpr std::chrono::microseconds kRestSlack{2000};
// Passes through the loop before the event loop gets a turn, when the server keeps it busy.
constexpr int kMaxRoundsPerPass = 64;

}  // namespace

// Waits in the thread's event loop for what the loop found to wait for: the server's
// sockets, or a time.
//
// A steady stream rests one buffer's audio after the last rest, so the rest timer is left
// running at that period and set again only when a wake leaves its schedule: restarting a
// toolkit timer for every buffer takes it off the timer list and puts it back each time.
class PulseLoop::EventLoopDriver {
 public:
  explicit EventLoopDriver(PulseLoop& loop) : loop_(loop) {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      Expired();
      loop_.RunPass(false);
    });
  }

  void WaitForServer(const std::vector<pollfd>& fds, int timeoutMs) {
    std::vector<Watch> wanted;
    for (const pollfd& fd : fds) {
      if ((fd.events & POLLIN) != 0) wanted.push_back({fd.fd, QSocketNotifier::Read});
      if ((fd.events & POLLOUT) != 0) wanted.push_back({fd.fd, QSocketNotifier::Write});
    }
    if (wanted != watches_) Rewatch(std::move(wanted));
    for (const auto& notifier : notifiers_) notifier->setEnabled(true);
    period_ = {};
    if (timeoutMs >= 0) {
      Arm(std::chrono::milliseconds(timeoutMs), Clock::now());
    } else {
      timer_.stop();
    }
  }

  // Sleeps until `wake`; `period`, when not zero, is how long the next rest is likely to be.
  void SleepUntil(Clock::time_point wake, std::chrono::microseconds period) {
    for (const auto& notifier : notifiers_) notifier->setEnabled(false);
    const auto nextPeriod = std::chrono::ceil<std::chrono::milliseconds>(period);
    // The timer runs at whole milliseconds, rounded up: a wake a little after the audio is
    // due costs nothing, one before it costs a wake-up for nothing.
    if (timer_.isActive() && period_ == nextPeriod && nextPeriod.count() > 0 &&
        due_ >= wake - kScheduleEarly && due_ <= wake + kScheduleLate) {
      return;
    }
    const Clock::time_point now = Clock::now();
    period_ = nextPeriod;
    Arm(std::max(std::chrono::ceil<std::chrono::milliseconds>(wake - now),
                 std::chrono::milliseconds(0)),
        now);
  }

 private:
  struct Watch {
    int fd;
    QSocketNotifier::Type type;
    bool operator==(const Watch&) const = default;
  };

  // How far the running schedule may be from a wake before the timer is set again. Whole
  // milliseconds run a little slower than the audio, and a restart from the handler begins
  // late by however late the handler ran, so the schedule drifts late: a few milliseconds
  // of it delay a reading by an eighth of a buffer and save a restart for every few buffers.
  static constexpr std::chrono::microseconds kScheduleEarly{250};
  static constexpr std::chrono::microseconds kScheduleLate{3000};

  void Arm(std::chrono::milliseconds left, Clock::time_point now) {
    timer_.start(left);
    due_ = now + left;
  }

  // The toolkit keeps a repeating timer's schedule from its due times, not from when it
  // ran; one that is late by more than a period starts afresh from now.
  void Expired() {
    if (period_.count() == 0) {
      timer_.stop();
      return;
    }
    const Clock::time_point now = Clock::now();
    if (timer_.interval() != period_.count()) {
      Arm(period_, now);
      return;
    }
    due_ += period_;
    if (due_ < now) due_ = now + period_;
  }

  void Rewatch(std::vector<Watch> wanted) {
    notifiers_.clear();
    watches_ = std::move(wanted);
    for (const Watch& watch : watches_) {
      auto notifier = std::make_unique<QSocketNotifier>(watch.fd, watch.type);
      QObject::connect(notifier.get(), &QSocketNotifier::activated,
                       [this] { loop_.RunPass(true); });
      notifiers_.push_back(std::move(notifier));
    }
  }

  PulseLoop& loop_;
  QTimer timer_;
  // While resting at a steady period: that period and when the timer is next due; zero
  // when the timer runs once.
  std::chrono::milliseconds period_{};
  Clock::time_point due_{};
  std::vector<Watch> watches_;
  std::vector<std::unique_ptr<QSocketNotifier>> notifiers_;
};

namespace {

bool InEventLoopThread() {
  const QCoreApplication* application = QCoreApplication::instance();
  return application != nullptr && application->thread() == QThread::currentThread();
}

}  // namespace

PulseLoop::PulseLoop() {
  if (InEventLoopThread()) {
    // Everything happens on this one thread: no other thread ever needs waking.
    events_ = std::make_unique<PulseEvents>(&PulseLoop::Poll, this);
    return;
  }
  loop_ = pa_mainloop_new();
  if (loop_ != nullptr) pa_mainloop_set_poll_func(loop_, &PulseLoop::Poll, this);
}

PulseLoop::~PulseLoop() {
  Stop();
  events_.reset();
  if (loop_ != nullptr) pa_mainloop_free(loop_);
}

pa_mainloop_api* PulseLoop::Api() const {
  return events_ != nullptr ? events_->Api() : pa_mainloop_get_api(loop_);
}

bool PulseLoop::Start() {
  if (events_ != nullptr) {
    driver_ = std::make_unique<EventLoopDriver>(*this);
    return true;
  }
  try {
    thread_ = std::thread([this] { RunThread(); });
  } catch (const std::system_error&) {
    return false;
  }
  pthread_setname_np(thread_.native_handle(), "sonabar-audio");
  return true;
}

void PulseLoop::Stop() {
  driver_.reset();
  if (!thread_.joinable()) return;
  Lock();
  pa_mainloop_quit(loop_, 0);
  Unlock();
  thread_.join();
}

void PulseLoop::Lock() {
  {
    std::lock_guard rest(restMutex_);
    ++lockWaiters_;
  }
  restEnded_.notify_all();
  mutex_.lock();
  std::lock_guard rest(restMutex_);
  --lockWaiters_;
}

void PulseLoop::Unlock() {
  mutex_.unlock();
  // In the event loop, what the caller asked of the server is sent at once, and the waits
  // are armed anew for what it changed.
  if (driver_ != nullptr && passLocks_ == 0) RunPass(false);
}

void PulseLoop::Wait() {
  if (driver_ != nullptr) {
    // Nobody else runs the loop: run it here until something happens.
    events_->Iterate(true);
    return;
  }
  std::unique_lock held(mutex_, std::adopt_lock);
  signal_.wait(held);
  held.release();
}

void PulseLoop::RunThread() {
  std::lock_guard held(mutex_);
  while (pa_mainloop_iterate(loop_, 1, nullptr) >= 0) {
  }
}

void PulseLoop::RunPass(bool serverWoke) {
  if (serverWoke) {
    arrival_ = Clock::now();
    arrivalKnown_ = true;
  }
  mutex_.lock();
  ++passLocks_;
  blocking_ = false;
  bool idle = false;
  for (int round = 0; round < kMaxRoundsPerPass && !idle; ++round) {
    passIdle_ = false;
    if (events_->Iterate(true) < 0) {
      // The loop has quit: nothing more to wait for.
      blocking_ = true;
      --passLocks_;
      mutex_.unlock();
      return;
    }
    idle = passIdle_;
  }
  blocking_ = true;
  --passLocks_;
  const RestPlan plan = idlePlan_;
  mutex_.unlock();
  if (driver_ == nullptr) return;
  if (!idle) {
    // Still busy: let the windows have a turn, then go on.
    driver_->SleepUntil(Clock::now(), {});
    return;
  }
  Clock::time_point wake;
  if (PlanRest(plan, Clock::now(), wake)) {
    driver_->SleepUntil(wake, plan.audio);
  } else {
    driver_->WaitForServer(idleFds_, idleTimeoutMs_);
  }
}

// Audio arrives in real time, so the awaited amount cannot be complete before it has played
// since the last arrival. Sleeping until then, plus the slack, turns the several wake-ups of a
// buffer sent in blocks into one. The schedule is kept from the planned times, not from when
// the loop woke, so lateness does not add up; when the audio is later than planned the loop
// waits for it and starts anew from there.
bool PulseLoop::PlanRest(const RestPlan& plan, Clock::time_point now, Clock::time_point& wake) {
  if (plan.audio <= std::chrono::microseconds::zero() || !arrivalKnown_ ||
      plan.done == restedFor_) {
    return false;
  }
  restedFor_ = plan.done;
  const Clock::time_point expected = arrival_ + plan.audio;
  // What is found waiting after the rest is taken to have arrived as planned.
  arrival_ = expected;
  wake = expected + kRestSlack;
  return wake > now;
}

// Called by the loop with the lock held, when it is about to wait for the server.
int PulseLoop::Poll(pollfd* fds, unsigned long count, int timeoutMs, void* userdata) {
  auto* self = static_cast<PulseLoop*>(userdata);
  // Whatever has arrived is read first; only an idle loop rests or waits.
  int result = poll(fds, count, 0);
  if (result != 0 || timeoutMs == 0) return result;
  const RestPlan plan = self->planner_ ? self->planner_() : RestPlan{};

  if (!self->blocking_) {
    // In the event loop: the pass ends here and the event loop does the waiting.
    self->passIdle_ = true;
    self->idleFds_.assign(fds, fds + count);
    self->idleTimeoutMs_ = timeoutMs;
    self->idlePlan_ = plan;
    return 0;
  }

  self->mutex_.unlock();
  const Clock::time_point now = Clock::now();
  Clock::time_point wake;
  if (self->PlanRest(plan, now, wake)) {
    if (timeoutMs > 0) wake = std::min(wake, now + std::chrono::milliseconds(timeoutMs));
    {
      std::unique_lock lock(self->restMutex_);
      self->restEnded_.wait_until(lock, wake, [self] { return self->lockWaiters_ > 0; });
    }
    if (timeoutMs > 0) {
      const auto rested =
          std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - now).count();
      timeoutMs = static_cast<int>(std::max<std::int64_t>(0, timeoutMs - rested));
    }
    result = poll(fds, count, 0);
  }
  if (result == 0) {
    result = poll(fds, count, timeoutMs);
    if (result > 0) {
      self->arrival_ = Clock::now();
      self->arrivalKnown_ = true;
    }
  }
  self->mutex_.lock();
  return result;
}
