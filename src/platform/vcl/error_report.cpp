/*
 * Asks at each call whether a system close has begun, and routes the error's text by the answer.
 */
#include "platform/vcl/error_report.h"

#include "platform/vcl/close_origin.h"
#include "platform/vcl/tapplication.h"

namespace vcl {

void ReportException(const std::exception& error) {
  if (SystemCloseBegun()) {
    WriteLogLine("sonabar: " + std::string(error.what()));
  } else {
    Application->ShowException(error);
  }
}

}  // namespace vcl
