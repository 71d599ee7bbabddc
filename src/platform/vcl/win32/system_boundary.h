// Where the system calls us (window procedures, timer callbacks) no C++ exception may pass:
// unwinding through USER32's frames is undefined. What escapes ends there and is reported
// once the system has the message back, in the standard error box, as a handler's error is.
#pragma once

#include "platform/vcl/win32/windows_api.h"

#include <exception>

namespace vcl {

// Shows `text` in the standard error box after the current message, from the loop of the
// form that `window` belongs to (or the main form's); never throws.
void ReportAfterThisMessage(HWND window, const char* text) noexcept;

template <class Result, class Call>
Result AtSystemBoundary(HWND window, Result fallback, Call&& call) noexcept {
  try {
    return call();
  } catch (const std::exception& error) {
    ReportAfterThisMessage(window, error.what());
  } catch (...) {
    ReportAfterThisMessage(window, "Unknown exception");
  }
  return fallback;
}

}  // namespace vcl
