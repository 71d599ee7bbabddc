#include "platform/vcl/ttimer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "platform/vcl/handler_guard.h"
#include "platform/vcl/tapplication.h"

namespace vcl {

// The meter restarts its stall timer on every buffer, forty times a second. Taking a toolkit
// timer off its list and putting it back each time costs more than the rest of the buffer's
// bookkeeping, so a restart moves the moment the handler is due and sets the toolkit timer
// again only once it has run half its interval: it never comes due while restarts keep
// coming, and costs no wake-up of its own. When it does come early for the handler (restarts
// stopped), it is armed again for the rest. Turning the timer off lets the toolkit timer
// lapse at its next expiry without running the handler.
struct TTimer::Impl {
  QTimer timer;
  bool enabled = true;
  unsigned interval = 1000;
  // Since the interval last started afresh.
  QElapsedTimer started;
  // Since the moment the toolkit timer's expiry is a whole interval after.
  QElapsedTimer armed;

  void Apply() {
    if (enabled && interval > 0) {
      Start();
    } else {
      timer.stop();
    }
  }

  void Start() {
    started.start();
    armed = started;
    timer.start(static_cast<int>(interval));
  }

  void Restart() {
    started.start();
    if (armed.elapsed() < static_cast<qint64>(interval) / 2) return;
    armed = started;
    timer.start(static_cast<int>(interval));
  }

  // True when the handler is due: the whole interval has passed since the last restart,
  // within the toolkit's slack for a coarse timer (one twentieth of the interval).
  bool Due() {
    if (!enabled || interval == 0) {
      timer.stop();
      return false;
    }
    const qint64 left = static_cast<qint64>(interval) - started.elapsed();
    if (left > static_cast<qint64>(interval) / 20) {
      armed = started;
      timer.start(static_cast<int>(left));
      return false;
    }
    // Periodic from here on: every interval after this expiry.
    started.start();
    armed = started;
    if (timer.interval() != static_cast<int>(interval)) timer.start(static_cast<int>(interval));
    return true;
  }
};

TTimer::TTimer() {
  if (QCoreApplication::instance() == nullptr) Application->Initialize();
  impl_ = std::make_unique<Impl>();
  QObject::connect(&impl_->timer, &QTimer::timeout, [this] {
    if (!impl_->Due()) return;
    if (auto handler = OnTimer) RunHandler([&] { handler(this); });
  });
  impl_->Apply();
}

TTimer::~TTimer() = default;

unsigned TTimer::Interval() const { return impl_->interval; }

void TTimer::SetInterval(unsigned milliseconds) {
  if (milliseconds == impl_->interval) return;
  impl_->interval = milliseconds;
  impl_->Apply();
}

bool TTimer::Enabled() const { return impl_->enabled; }

void TTimer::SetEnabled(bool enabled) {
  if (enabled == impl_->enabled) return;
  impl_->enabled = enabled;
  // Off: the running toolkit timer lapses at its expiry. On again before that: the same
  // toolkit timer serves the fresh interval.
  if (!enabled) return;
  if (impl_->timer.isActive()) {
    impl_->Restart();
  } else {
    impl_->Apply();
  }
}

}  // namespace vcl
