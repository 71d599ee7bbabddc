#include "platform/vcl/qt/close_signals.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <cstdint>

namespace vcl {

namespace {

constexpr int kCloseSignals[3] = {SIGTERM, SIGINT, SIGHUP};

std::atomic<int> g_signalFd{-1};

// Async-signal-safe: one write, errno kept.
void OnCloseSignal(int) {
  const int savedErrno = errno;
  const int fd = g_signalFd.load(std::memory_order_relaxed);
  if (fd >= 0) {
    const std::uint64_t one = 1;
    if (write(fd, &one, sizeof one) < 0) {
      // Nothing to do in a signal handler; a full counter already means a pending request.
    }
  }
  errno = savedErrno;
}

}  // namespace

CloseSignals::CloseSignals(std::function<void()> onRequest) : onRequest_(std::move(onRequest)) {
  fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  // Without an eventfd the signals keep their default action, which still ends the program.
  if (fd_ < 0) return;
  g_signalFd.store(fd_);
  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                   [this] { Drain(); });
  struct sigaction action = {};
  action.sa_handler = OnCloseSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 3; ++i) sigaction(kCloseSignals[i], &action, nullptr);
}

CloseSignals::~CloseSignals() {
  if (fd_ < 0) return;
  // The program is ending: a late request has nothing left to close, and the default action
  // would turn a clean exit into a kill.
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (int i = 0; i < 3; ++i) sigaction(kCloseSignals[i], &ignore, nullptr);
  g_signalFd.store(-1);
  notifier_.reset();
  close(fd_);
}

void CloseSignals::Drain() {
  // Signals that arrived together make one request.
  std::uint64_t count = 0;
  if (read(fd_, &count, sizeof count) != static_cast<ssize_t>(sizeof count)) return;
  if (onRequest_) onRequest_();
}

}  // namespace vcl
