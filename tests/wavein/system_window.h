// A message-only window of the system's, for tests of the Windows device: the device posts
// to it itself, and what arrives is handed on as the thread handles its messages.
#pragma once

#include <chrono>
#include <functional>

#include "platform/wintypes.h"

class SystemWindow {
 public:
  using Receiver = std::function<void(UINT msg, WPARAM wParam, LPARAM lParam)>;
  explicit SystemWindow(Receiver receive);
  ~SystemWindow();
  SystemWindow(const SystemWindow&) = delete;
  SystemWindow& operator=(const SystemWindow&) = delete;

  HWND Handle() const { return handle_; }
  // Handles this thread's messages: what waits now, or else the first that arrive within
  // `time`, so that a caller waiting message by message is not held for the whole time.
  static void HandleMessagesFor(std::chrono::milliseconds time);

  // The window procedure's way back to the receiver.
  void Receive(UINT msg, WPARAM wParam, LPARAM lParam) { receive_(msg, wParam, lParam); }

 private:
  Receiver receive_;
  HWND handle_ = nullptr;
};
