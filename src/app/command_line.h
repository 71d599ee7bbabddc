// The meter's command line: it takes no arguments of its own beyond the two every desktop
// program answers, --help and --version, which print and end the program without a display.
#pragma once

#include <string>

namespace sonabar {

struct CommandLineAnswer {
  // Whether the meter starts; when not, `text` is printed and the program ends with `exitCode`.
  bool runMeter = true;
  int exitCode = 0;
  std::string text;
  // The text goes to standard error (a mistake) rather than standard output (what was asked).
  bool toStandardError = false;
};

// The exit code of a command line the program does not understand, as for other tools.
inline constexpr int kUsageExitCode = 2;

CommandLineAnswer ReadCommandLine(int argc, const char* const argv[]);

}  // namespace sonabar
