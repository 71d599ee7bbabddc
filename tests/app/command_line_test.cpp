/*
 * Checks what ReadCommandLine answers without asking a real sound system. The tests go through
 * Read, which adds the program name and hands over a lister: two fixed inputs, no answer at all,
 * or one that fails the test when called. A table covers the run decision, exit code and text; the
 * other tests look at the input chosen and at the listing.
 */
#include "app/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sonabar {
namespace {

// Two inputs, the second the system's default; or no sound system to ask.
std::optional<std::vector<WaveInput>> TwoInputs() {
  // The names differ from the descriptions, so the table can show that "USB Mic" is refused where
  // "usb_mic" is taken.
  return std::vector<WaveInput>{{"sonabar_null.monitor", "Monitor of Null Output", 1, false},
                                {"usb_mic", "USB Mic", 2, true}};
}
std::optional<std::vector<WaveInput>> NoSoundSystem() { return std::nullopt; }

// ReadCommandLine gets the program name as its first argument, as from main. No null pointer
// follows the last argument here, so the count is the only bound.
CommandLineAnswer Read(std::vector<const char*> arguments, const InputLister& lister = TwoInputs) {
  arguments.insert(arguments.begin(), "sonabar");
  return ReadCommandLine(static_cast<int>(arguments.size()), arguments.data(), lister);
}

TEST(CommandLineTest, EachArgumentGetsItsAnswerAndExitCode) {
  struct Case {
    std::vector<const char*> arguments;
    bool runMeter;
    int exitCode;
    bool mistake;
    // Only the start is compared, so the version after "1." and the rest of the help can change.
    const char* textStart;
  };
  const Case cases[] = {
      {{}, true, 0, false, ""},
      {{"--version"}, false, 0, false, "sonabar 1."},
      {{"--help"}, false, 0, false, "Usage: sonabar [--help] [--version] [--list-inputs]"},
      {{"-h"}, false, 0, false, "Usage: sonabar [--help] [--version] [--list-inputs]"},
      {{"--list-inputs"},
       false,
       0,
       false,
       "sonabar_null.monitor\tMonitor of Null Output\nusb_mic\tUSB Mic\t(default)\n"},
      {{"--input", "usb_mic"}, true, 0, false, ""},
      {{"--input=sonabar_null.monitor"}, true, 0, false, ""},
      {{"--input", "USB Mic"},
       false,
       2,
       true,
       "sonabar: no input named 'USB Mic' (try: sonabar --list-inputs)\n"},
      {{"--input"}, false, 2, true, "sonabar: --input needs the name of an input\n"},
      {{"--bogus"}, false, 2, true, "sonabar: unknown argument '--bogus' (try: sonabar --help)\n"},
      // The first argument decides: a known one after an unknown one does not save it.
      {{"extra", "--help"}, false, 2, true, "sonabar: unknown argument 'extra'"},
  };
  for (const Case& c : cases) {
    // front() on an empty vector is undefined, hence the "(none)". Three cases share the label
    // "--input".
    const std::string what = c.arguments.empty() ? "(none)" : c.arguments.front();
    const CommandLineAnswer answer = Read(c.arguments);
    EXPECT_EQ(answer.runMeter, c.runMeter) << what;
    EXPECT_EQ(answer.exitCode, c.exitCode) << what;
    EXPECT_EQ(answer.mistake, c.mistake) << what;
    EXPECT_THAT(answer.text, ::testing::StartsWith(c.textStart)) << what;
  }
}

TEST(CommandLineTest, TheInputGivenIsMeteredForThisRun) {
  EXPECT_EQ(Read({"--input", "usb_mic"}).input, "usb_mic");
  EXPECT_EQ(Read({"--input=sonabar_null.monitor"}).input, "sonabar_null.monitor");
  EXPECT_EQ(Read({}).input, std::nullopt);
}

// Exit code 1 tells a failed listing from the 2 that the table expects for wrong arguments.
TEST(CommandLineTest, WithNoSoundSystemToAskTheInputsAreRefusedInOneLine) {
  for (const auto& arguments :
       {std::vector<const char*>{"--list-inputs"}, std::vector<const char*>{"--input", "x"}}) {
    const CommandLineAnswer answer = Read(arguments, NoSoundSystem);
    EXPECT_FALSE(answer.runMeter);
    EXPECT_EQ(answer.exitCode, 1);
    EXPECT_TRUE(answer.mistake);
    EXPECT_EQ(answer.text, "sonabar: cannot ask the sound system for its inputs\n");
  }
}

TEST(CommandLineTest, HelpAndVersionNeverAskForTheInputs) {
  // ADD_FAILURE records the failure and goes on, so the lambda can still return a value.
  const InputLister refuse = []() -> std::optional<std::vector<WaveInput>> {
    ADD_FAILURE() << "the inputs were asked for";
    return std::nullopt;
  };
  Read({"--help"}, refuse);
  Read({"--version"}, refuse);
  Read({"--bogus"}, refuse);
}

}  // namespace
}  // namespace sonabar
