/*
 * Turns the program's arguments into one CommandLineAnswer: either a text with an exit code, or
 * leave to start the meter, perhaps with an input for this run. ReadCommandLine picks the branch;
 * the helpers build the answer, Ended for texts that end the program and Mistake, on top of it,
 * for errors. The inputs are fetched through the passed lister only in the branches that list or
 * check them, so help and version need no sound system.
 */
#include "app/command_line.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/registry/settings_place_words.h"
#include "platform/wavein/input_words.h"

namespace sonabar {

namespace {

constexpr std::string_view kInputOption = "--input";

// The system's notes: its environment variables in a table of their own, then its sentences.
std::string SystemNotesText(const std::vector<SystemNote>& notes) {
  // The longest variable name sets the column, so the padding below cannot go negative: with names
  // of 4 and 10 characters, the first gets 10 - 4 + 2 = 8 spaces and the second gets 2.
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
  return "Usage: sonabar [--help] [--version] [--list-inputs] [--input NAME]\n"
         "\n"
         "A stereo peak programme meter: shows the level of " +
         MeteredInputWords() +
         " on two bars with dB readouts.\n"
         "A right click on the meter opens its settings, where another input can be chosen; a\n"
         "left click resets the overload lamp and the peak-hold markers.\n"
         "\n"
         "  --help          show this text and end\n"
         "  --version       show the version and end\n"
         "  --list-inputs   list the inputs there are to meter, one a line: the name to give\n"
         "                  --input, a tab, the name the desktop shows; the default one marked\n"
         "  --input NAME    meter the input NAME for this run, leaving the settings' choice\n" +
         SystemNotesText({OtherInputNote(), SettingsPlaceNote()});
}

// An answer that ends the program with `text` shown.
CommandLineAnswer Ended(std::string text, int exitCode = 0, bool mistake = false) {
  CommandLineAnswer answer;
  answer.runMeter = false;
  answer.exitCode = exitCode;
  answer.text = std::move(text);
  answer.mistake = mistake;
  return answer;
}

CommandLineAnswer Mistake(const std::string& text, int exitCode = kUsageExitCode) {
  return Ended("sonabar: " + text + "\n", exitCode, true);
}

const char* const kNoSoundSystem = "cannot ask the sound system for its inputs";

CommandLineAnswer ListInputs(const InputLister& listInputs) {
  const auto inputs = listInputs();
  // No answer from the system is a failure with exit code 1; an empty list is not, and ends with
  // an empty text and code 0.
  if (!inputs) return Mistake(kNoSoundSystem, 1);
  std::string text;
  for (const WaveInput& input : *inputs)
    text += input.name + "\t" + input.shown + (input.isDefault ? "\t(default)" : "") + "\n";
  return Ended(text);
}

CommandLineAnswer MeterInput(const std::string& name, const InputLister& listInputs) {
  const auto inputs = listInputs();
  if (!inputs) return Mistake(kNoSoundSystem, 1);
  const bool known = std::any_of(inputs->begin(), inputs->end(),
                                 [&name](const WaveInput& input) { return input.name == name; });
  // An unknown name keeps the usage code 2, apart from the 1 of a sound system that cannot be
  // asked.
  if (!known) return Mistake("no input named '" + name + "' (try: sonabar --list-inputs)");
  CommandLineAnswer answer;
  answer.input = name;
  return answer;
}

}  // namespace

CommandLineAnswer ReadCommandLine(int argc, const char* const argv[],
                                  const InputLister& listInputs) {
  // Each branch returns, so the first argument alone decides: after --input NAME nothing further
  // is read.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") return Ended(HelpText());
    if (argument == "--version") return Ended("sonabar " SONABAR_VERSION "\n");
    if (argument == "--list-inputs") return ListInputs(listInputs);
    if (argument == kInputOption) {
      if (i + 1 >= argc) return Mistake("--input needs the name of an input");
      return MeterInput(argv[i + 1], listInputs);
    }
    if (argument.starts_with("--input=")) {
      // Skips the option's 7 characters and the equals sign, so --input=mic gives mic; an empty
      // name is looked up like any other.
      return MeterInput(std::string(argument.substr(kInputOption.size() + 1)), listInputs);
    }
    return Mistake("unknown argument '" + std::string(argument) + "' (try: sonabar --help)");
  }
  // Reached only without arguments: the default answer runs the meter on the settings' input.
  return {};
}

}  // namespace sonabar
