// A window with no GUI that collects the messages posted to it, for tests of the device.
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
#include "platform/winuser/winuser.h"

struct PostedMessage {
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  WAVEHDR* Header() const { return reinterpret_cast<WAVEHDR*>(lParam); }
};

class MessageWindow : public WindowTarget {
 public:
  MessageWindow() : hwnd_(RegisterWindow(this)) {}
  ~MessageWindow() override { UnregisterWindow(hwnd_); }
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  HWND Handle() const { return hwnd_; }
  DWORD_PTR Callback() const { return reinterpret_cast<DWORD_PTR>(hwnd_); }

  bool PostWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    Receive(msg, wParam, lParam);
    return true;
  }
  std::string WindowCaption() const override { return "wavein test"; }
  void SetStayOnTop(bool) override {}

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

  std::deque<PostedMessage> TakeAll() {
    std::lock_guard lock(mutex_);
    return std::exchange(messages_, {});
  }

 protected:
  // Registered under a handle of the window system's.
  explicit MessageWindow(HWND systemHandle) : hwnd_(RegisterWindow(this, systemHandle)) {}

  void Receive(UINT msg, WPARAM wParam, LPARAM lParam) {
    {
      std::lock_guard lock(mutex_);
      messages_.push_back({msg, wParam, lParam});
    }
    arrived_.notify_all();
  }

 private:
  HWND hwnd_;
  std::function<void(std::chrono::milliseconds)> pump_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<PostedMessage> messages_;
};

#if defined(_WIN32)
#include "system_window.h"

namespace message_window_detail {
struct SystemWindowHolder {
  explicit SystemWindowHolder(SystemWindow::Receiver receive) : system(std::move(receive)) {}
  SystemWindow system;
};
}  // namespace message_window_detail

// A window of the system's, as the meter's own window is on Windows: the device posts to it
// itself, and the waiting thread handles its messages to see them.
class SystemMessageWindow final : private message_window_detail::SystemWindowHolder,
                                  public MessageWindow {
 public:
  SystemMessageWindow()
      : SystemWindowHolder(
            [this](UINT msg, WPARAM wParam, LPARAM lParam) { Receive(msg, wParam, lParam); }),
        MessageWindow(system.Handle()) {
    SetPump(&SystemWindow::HandleMessagesFor);
  }
};
// The window a wave-input device posts to in these tests.
using DeviceWindow = SystemMessageWindow;
#else
using DeviceWindow = MessageWindow;
#endif
