#include "platform/vcl/win32/windows_api.h"

#include <cstdio>

#include "platform/vcl/error_report.h"

namespace vcl {

void WriteLogLine(const std::string& line) {
  // A program without a console is read through the debugger's output (DebugView, or a
  // debugger attached); standard error serves one started with its output redirected.
  OutputDebugStringW(win32::Wide(line + "\n").c_str());
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

}  // namespace vcl
