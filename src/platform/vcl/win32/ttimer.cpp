/*
 * Runs each timer as a Win32 thread timer, whose callback gets only a number, so a map leads from
 * that number to the TTimer. Changes of interval or enabled state go through Apply, which kills
 * the old timer and starts a new one, so the period begins afresh. The map has no lock: use timers
 * on the thread whose loop fires them.
 */
#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/ttimer.h"

#include <map>

#include "platform/vcl/handler_guard.h"
#include "platform/vcl/tapplication.h"
#include "platform/vcl/win32/system_boundary.h"

namespace vcl {

namespace {

// The running timers, by the system's timer number.
std::map<UINT_PTR, TTimer*>& Running() {
  static std::map<UINT_PTR, TTimer*> running;
  return running;
}

}  // namespace

struct TTimer::Impl {
  UINT_PTR id = 0;
  bool enabled = true;
  unsigned interval = 1000;

  static void CALLBACK Fire(HWND, UINT, UINT_PTR id, DWORD) {
    const auto found = Running().find(id);
    // A tick already queued when its timer was killed can still arrive; its number is gone from
    // the map by then.
    if (found == Running().end()) return;
    TTimer* timer = found->second;
    if (auto handler = timer->OnTimer) {
      AtSystemBoundary<bool>(nullptr, false, [&] { return RunHandler([&] { handler(timer); }); });
    }
  }

  void Apply(TTimer* owner) {
    if (id != 0) {
      KillTimer(nullptr, id);
      Running().erase(id);
      id = 0;
    }
    if (!enabled || interval == 0) return;
    // A thread timer: whichever loop runs on this thread (a modal one's included) fires it.
    id = SetTimer(nullptr, 0, interval, Fire);
    if (id != 0) Running()[id] = owner;
  }
};

TTimer::TTimer() : impl_(std::make_unique<Impl>()) {
  Application->Initialize();
  impl_->Apply(this);
}

TTimer::~TTimer() {
  // Disabled first, so that Apply only kills and unregisters the timer instead of starting another
  // for a dying owner.
  impl_->enabled = false;
  impl_->Apply(this);
}

unsigned TTimer::Interval() const { return impl_->interval; }

void TTimer::SetInterval(unsigned milliseconds) {
  if (milliseconds == impl_->interval) return;
  impl_->interval = milliseconds;
  impl_->Apply(this);
}

bool TTimer::Enabled() const { return impl_->enabled; }

void TTimer::SetEnabled(bool enabled) {
  if (enabled == impl_->enabled) return;
  impl_->enabled = enabled;
  impl_->Apply(this);
}

}  // namespace vcl
