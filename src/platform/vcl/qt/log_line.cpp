/*
 * Writes one line and its newline to standard error, flushed at once.
 */
#include <cstdio>

#include "platform/vcl/error_report.h"

namespace vcl {

void WriteLogLine(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

}  // namespace vcl
