#include "app/command_line.h"

#include <string_view>

namespace sonabar {

namespace {

constexpr const char* kHelp =
    "Usage: sonabar [--help] [--version]\n"
    "\n"
    "A stereo peak programme meter: shows the level of the sound server's default input\n"
    "(PulseAudio, or PipeWire's PulseAudio service) on two bars with dB readouts.\n"
    "A right click on the meter opens its settings; a left click resets the overload lamp\n"
    "and the peak-hold markers.\n"
    "\n"
    "  --help     show this text and end\n"
    "  --version  show the version and end\n"
    "\n"
    "Environment:\n"
    "  PULSE_SOURCE     the input to meter instead of the default one (pactl list sources)\n"
    "  XDG_CONFIG_HOME  where the settings file sonabar/settings.reg is kept (~/.config)\n";

}  // namespace

CommandLineAnswer ReadCommandLine(int argc, const char* const argv[]) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") return {false, 0, kHelp, false};
    if (argument == "--version") return {false, 0, "sonabar " SONABAR_VERSION "\n", false};
    return {false, kUsageExitCode,
            "sonabar: unknown argument '" + std::string(argument) + "' (try: sonabar --help)\n",
            true};
  }
  return {};
}

}  // namespace sonabar
