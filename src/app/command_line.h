// The meter's command line: --help and --version, which every desktop program answers, the
// list of inputs it can meter, and the input to meter for one run. Everything but the last
// is answered without a display.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/wavein/wave_inputs.h"

namespace sonabar {

struct CommandLineAnswer {
  // Whether the meter starts; when not, `text` is shown and the program ends with `exitCode`.
  bool runMeter = true;
  int exitCode = 0;
  std::string text;
  // The text tells a mistake (standard error, the error icon) rather than what was asked.
  bool mistake = false;
  // The input to meter for this run, in place of the one in the settings.
  std::optional<std::string> input;
};

// Asks the system for its inputs; nullopt when it cannot be asked.
using InputLister = std::function<std::optional<std::vector<WaveInput>>()>;

// The exit code of a command line the program does not understand, as for other tools.
inline constexpr int kUsageExitCode = 2;

// The help speaks of the input and the settings in the words of the system it runs on. The
// inputs are asked for only when an argument needs them.
CommandLineAnswer ReadCommandLine(int argc, const char* const argv[],
                                  const InputLister& listInputs = ListWaveInputs);

}  // namespace sonabar
