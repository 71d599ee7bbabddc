// The help as a Linux user reads it: the sound server and the settings file by the variables
// that choose them.
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace sonabar {
namespace {

// Runs the parser on a bare "--help" and compares the whole returned text with one literal, so a
// changed word, column space or line break in the help fails here and must be matched in this
// string.
TEST(HelpTextTest, NamesTheSoundServerAndTheSettingsFileByTheirVariables) {
  // No null pointer follows the last entry, so the count of 2 passed below is the only bound and
  // must change with the array.
  const char* const argv[] = {"sonabar", "--help"};
  // Adjacent literals join with nothing between them, so a printed line ends only at \n: "can be
  // chosen; " and "a\n" come out as one line.
  EXPECT_EQ(ReadCommandLine(2, argv).text,
            "Usage: sonabar [--help] [--version] [--list-inputs] [--input NAME]\n"
            "\n"
            "A stereo peak programme meter: shows the level of the sound server's default input\n"
            "(PulseAudio, or PipeWire's PulseAudio service) on two bars with dB readouts.\n"
            "A right click on the meter opens its settings, where another input can be chosen; "
            "a\n"
            "left click resets the overload lamp and the peak-hold markers.\n"
            "\n"
            "  --help          show this text and end\n"
            "  --version       show the version and end\n"
            "  --list-inputs   list the inputs there are to meter, one a line: the name to give\n"
            "                  --input, a tab, the name the desktop shows; the default one marked\n"
            "  --input NAME    meter the input NAME for this run, leaving the settings' choice\n"
            "\n"
            "Environment:\n"
            "  PULSE_SOURCE     the input to meter instead of the default one (pactl list "
            "sources)\n"
            "  XDG_CONFIG_HOME  where the settings file sonabar/settings.reg is kept "
            "(~/.config)\n");
}

}  // namespace
}  // namespace sonabar
