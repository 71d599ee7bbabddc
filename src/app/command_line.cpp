#include "app/command_line.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/registry/settings_place_words.h"
#include "platform/wavein/input_words.h"

namespace sonabar {

namespace {

// The system's notes: its environment variables in a table of their own, then its sentences.
std::string SystemNotesText(const std::vector<SystemNote>& notes) {
  std::size_t width = 0;
  for (const SystemNote& note : notes) width = std::max(width, note.variable.size());
  std::string variables, sentences;
  for (const SystemNote& note : notes) {
    if (note.variable.empty()) {
      sentences += note.text + "\n";
    } else {
      variables += "  " + note.variable + std::string(width - note.variable.size() + 2, ' ') +
                   note.text + "\n";
    }
  }
  std::string text;
  if (!variables.empty()) text += "\nEnvironment:\n" + variables;
  if (!sentences.empty()) text += "\n" + sentences;
  return text;
}

std::string HelpText() {
  return "Usage: sonabar [--help] [--version]\n"
         "\n"
         "A stereo peak programme meter: shows the level of " +
         MeteredInputWords() +
         " on two bars with dB readouts.\n"
         "A right click on the meter opens its settings; a left click resets the overload lamp\n"
         "and the peak-hold markers.\n"
         "\n"
         "  --help     show this text and end\n"
         "  --version  show the version and end\n" +
         SystemNotesText({OtherInputNote(), SettingsPlaceNote()});
}

}  // namespace

CommandLineAnswer ReadCommandLine(int argc, const char* const argv[]) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") return {false, 0, HelpText(), false};
    if (argument == "--version") return {false, 0, "sonabar " SONABAR_VERSION "\n", false};
    return {false, kUsageExitCode,
            "sonabar: unknown argument '" + std::string(argument) + "' (try: sonabar --help)\n",
            true};
  }
  return {};
}

}  // namespace sonabar
