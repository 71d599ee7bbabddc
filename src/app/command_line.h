// The meter's command line: it takes no arguments of its own beyond the two every desktop
// program answers, --help and --version, which are answered without a display.
#pragma once

#include <string>

namespace sonabar {

struct CommandLineAnswer {
  // Whether the meter starts; when not, `text` is shown and the program ends with `exitCode`.
  bool runMeter = true;
  int exitCode = 0;
  std::string text;
  // The text tells a mistake (standard error, the error icon) rather than what was asked.
  bool mistake = false;
};

// The exit code of a command line the program does not understand, as for other tools.
inline constexpr int kUsageExitCode = 2;

// The help speaks of the input and the settings in the words of the system it runs on.
CommandLineAnswer ReadCommandLine(int argc, const char* const argv[]);

}  // namespace sonabar
