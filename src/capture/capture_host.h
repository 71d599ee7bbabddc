// What the wave-input buffer cycle needs from the meter window it records for.
#pragma once

#include "platform/wintypes.h"

namespace sonabar {

// Caption of every device error box; the leading space is part of it.
inline constexpr char kDeviceErrorCaption[] = " Peak Programme Meter Error";

class CaptureHost {
 public:
  virtual ~CaptureHost() = default;

  // The window that receives MM_WIM_DATA for every returned buffer.
  virtual HWND CaptureWindow() = 0;

  // Shows the device error box with `text` and ends the program with exit code 0, saving
  // nothing. Never returns to the caller.
  [[noreturn]] virtual void DeviceFailed(const char* text) = 0;

  // Asks the meter window to close; called once the last buffer is back and the device closed.
  virtual void RequestClose() = 0;

  // The chosen input went away (nothing is recorded until it returns) or came back.
  virtual void InputConnectionChanged(bool /*connected*/) {}
};

}  // namespace sonabar
