#include "platform/vcl/ttimer.h"

#include <QCoreApplication>
#include <QTimer>

#include "platform/vcl/handler_guard.h"
#include "platform/vcl/tapplication.h"

namespace vcl {

struct TTimer::Impl {
  QTimer timer;
  bool enabled = true;
  unsigned interval = 1000;

  void Apply() {
    if (enabled && interval > 0) {
      timer.start(static_cast<int>(interval));
    } else {
      timer.stop();
    }
  }
};

TTimer::TTimer() {
  if (QCoreApplication::instance() == nullptr) Application->Initialize();
  impl_ = std::make_unique<Impl>();
  QObject::connect(&impl_->timer, &QTimer::timeout, [this] {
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
  impl_->Apply();
}

}  // namespace vcl
