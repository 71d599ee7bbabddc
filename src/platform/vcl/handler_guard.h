// Runs the program's event and message handlers the way the forms library does: an
// exception that escapes one ends that handler and is reported as the program reports an
// error (the standard error box, or the log during a close the system asked for), and the
// program goes on. Letting it unwind through the toolkit's event dispatch would end the
// program instead.
#pragma once

#include <exception>
#include <stdexcept>

#include "platform/vcl/error_report.h"
#include "platform/vcl/tapplication.h"

namespace vcl {

// True when the handler ran to its end.
template <class Handler>
bool RunHandler(Handler&& handler) {
  try {
    handler();
    return true;
  } catch (const std::exception& error) {
    ReportException(error);
  } catch (...) {
    ReportException(std::runtime_error("Unknown exception"));
  }
  return false;
}

}  // namespace vcl
