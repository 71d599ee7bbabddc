// Turns SIGTERM, SIGINT and SIGHUP into close requests handled in the GUI thread's event
// loop, so that a service manager or a terminal ends the program through its close
// handshake. The signal handler itself only bumps an eventfd.
#pragma once

#include <csignal>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace vcl {

class CloseSignals {
 public:
  // One instance at a time; once it is destroyed the close signals are ignored, since the
  // program is ending.
  explicit CloseSignals(std::function<void()> onRequest);
  ~CloseSignals();
  CloseSignals(const CloseSignals&) = delete;
  CloseSignals& operator=(const CloseSignals&) = delete;

 private:
  void Drain();

  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::function<void()> onRequest_;
};

}  // namespace vcl
