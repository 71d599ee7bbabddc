// The help as a Windows user reads it: the recording device and the registry key in
// Windows' own words, and nothing of Linux's sound servers, variables or folders.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace sonabar {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(HelpTextTest, NamesTheRecordingDeviceAndTheRegistryKey) {
  const char* const argv[] = {"sonabar", "--help"};
  const std::string help = ReadCommandLine(2, argv).text;
  EXPECT_THAT(help, HasSubstr("shows the level of the default recording device\n"
                              "in Windows' sound settings on two bars"));
  EXPECT_THAT(help, HasSubstr("HKEY_CURRENT_USER\\Software\\Halvane\\Sonabar"));
  EXPECT_THAT(help, HasSubstr("  --version       show the version and end\n"));
  EXPECT_THAT(help, HasSubstr("  --input NAME    meter the input NAME for this run"));
  for (const char* linuxOnly : {"PulseAudio", "PipeWire", "pactl", "PULSE_SOURCE", "XDG",
                                "settings.reg", "~/.config", "Environment"}) {
    EXPECT_THAT(help, Not(HasSubstr(linuxOnly))) << linuxOnly;
  }
}

}  // namespace
}  // namespace sonabar
