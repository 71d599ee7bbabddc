// How the program reports an error it goes on from (a setting that could not be saved): in
// the application's standard error box while someone may answer it; once the system has
// asked the program to close, as a line in the log instead, so that the close ends.
#pragma once

#include <exception>
#include <string>

namespace vcl {

void ReportException(const std::exception& error);

// The system's log, one line a call, given without its end of line: standard error on
// Linux; the debugger's output and standard error on Windows. Each backend has its own.
void WriteLogLine(const std::string& line);

}  // namespace vcl
