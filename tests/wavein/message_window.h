// A window with no GUI that collects the messages posted to it, for tests of the device:
// a window of the system's on Windows, one of our own where the system has none.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/wavein/wavein.h"

struct PostedMessage {
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  WAVEHDR* Header() const { return reinterpret_cast<WAVEHDR*>(lParam); }
};

class MessageWindow {
 public:
  virtual ~MessageWindow() = default;
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  HWND Handle() const { return hwnd_; }
  DWORD_PTR Callback() const { return reinterpret_cast<DWORD_PTR>(hwnd_); }

  // A device run by the waiting thread's own event loop posts only while that loop runs:
  // `pump` runs it for up to the time given.
  void SetPump(std::function<void(std::chrono::milliseconds)> pump) { pump_ = std::move(pump); }

  // The oldest message not yet taken, waiting for it up to `timeout`.
  std::optional<PostedMessage> Next(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (pump_) {
      // Once at least, for what is waiting already.
      const auto deadline = std::chrono::steady_clock::now() + timeout;
      do {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        lock.unlock();
        pump_(std::clamp(left, std::chrono::milliseconds(0), std::chrono::milliseconds(10)));
        lock.lock();
      } while (messages_.empty() && std::chrono::steady_clock::now() < deadline);
    }
    if (!arrived_.wait_for(lock, pump_ ? std::chrono::milliseconds(0) : timeout,
                           [this] { return !messages_.empty(); })) {
      return {};
    }
    PostedMessage message = messages_.front();
    messages_.pop_front();
    return message;
  }

  // The next MM_WIM_DATA, skipping the device's open and close notices.
  std::optional<PostedMessage> NextData(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      auto message = Next(std::max(left, std::chrono::milliseconds(0)));
      if (!message || message->msg == MM_WIM_DATA) return message;
    }
  }

  // Everything posted so far.
  std::deque<PostedMessage> TakeAll() {
    if (pump_) pump_(std::chrono::milliseconds(0));
    std::lock_guard lock(mutex_);
    return std::exchange(messages_, {});
  }

 protected:
  MessageWindow() = default;
  // The handle the device is given: set once, by the window that receives.
  void SetHandle(HWND hwnd) { hwnd_ = hwnd; }

  void Receive(UINT msg, WPARAM wParam, LPARAM lParam) {
    {
      std::lock_guard lock(mutex_);
      messages_.push_back({msg, wParam, lParam});
    }
    arrived_.notify_all();
  }

 private:
  HWND hwnd_ = nullptr;
  std::function<void(std::chrono::milliseconds)> pump_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<PostedMessage> messages_;
};

#if defined(_WIN32)
#include "system_window.h"

// A window of the system's, as the meter's own window is on Windows: the device posts to it
// itself, and the waiting thread handles its messages to see them.
class SystemMessageWindow final : public MessageWindow {
 public:
  SystemMessageWindow() {
    SetHandle(system_.Handle());
    SetPump(&SystemWindow::HandleMessagesFor);
  }

 private:
  SystemWindow system_{
      [this](UINT msg, WPARAM wParam, LPARAM lParam) { Receive(msg, wParam, lParam); }};
};
// The window a wave-input device posts to in these tests.
using DeviceWindow = SystemMessageWindow;
#else
#include "platform/winuser/window_target.h"

// One of our own windows, as the meter's is where the system has none: the device posts to
// it through our posting, from any thread.
class OwnMessageWindow final : public MessageWindow, private WindowTarget {
 public:
  OwnMessageWindow() { SetHandle(RegisterWindow(this)); }
  ~OwnMessageWindow() override { UnregisterWindow(Handle()); }

 private:
  bool PostWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    Receive(msg, wParam, lParam);
    return true;
  }
};
// The window a wave-input device posts to in these tests.
using DeviceWindow = OwnMessageWindow;
#endif
