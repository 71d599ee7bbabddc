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

class MessageWindow final : public WindowTarget {
 public:
  MessageWindow() : hwnd_(RegisterWindow(this)) {}
  ~MessageWindow() override { UnregisterWindow(hwnd_); }
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  HWND Handle() const { return hwnd_; }
  DWORD_PTR Callback() const { return reinterpret_cast<DWORD_PTR>(hwnd_); }

  void PostWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    {
      std::lock_guard lock(mutex_);
      messages_.push_back({msg, wParam, lParam});
    }
    arrived_.notify_all();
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
      const auto deadline = std::chrono::steady_clock::now() + timeout;
      while (messages_.empty() && std::chrono::steady_clock::now() < deadline) {
        lock.unlock();
        pump_(std::chrono::milliseconds(10));
        lock.lock();
      }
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

 private:
  HWND hwnd_;
  std::function<void(std::chrono::milliseconds)> pump_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<PostedMessage> messages_;
};
