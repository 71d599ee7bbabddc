#include "app/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sonabar {
namespace {

CommandLineAnswer Read(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "sonabar");
  return ReadCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLineTest, EachArgumentGetsItsAnswerAndExitCode) {
  struct Case {
    std::vector<const char*> arguments;
    bool runMeter;
    int exitCode;
    bool mistake;
    const char* textStart;
  };
  const Case cases[] = {
      {{}, true, 0, false, ""},
      {{"--version"}, false, 0, false, "sonabar 1."},
      {{"--help"}, false, 0, false, "Usage: sonabar [--help] [--version]\n"},
      {{"-h"}, false, 0, false, "Usage: sonabar [--help] [--version]\n"},
      {{"--bogus"}, false, 2, true, "sonabar: unknown argument '--bogus' (try: sonabar --help)\n"},
      // The first argument decides: a known one after an unknown one does not save it.
      {{"extra", "--help"}, false, 2, true, "sonabar: unknown argument 'extra'"},
  };
  for (const Case& c : cases) {
    const std::string what = c.arguments.empty() ? "(none)" : c.arguments.front();
    const CommandLineAnswer answer = Read(c.arguments);
    EXPECT_EQ(answer.runMeter, c.runMeter) << what;
    EXPECT_EQ(answer.exitCode, c.exitCode) << what;
    EXPECT_EQ(answer.mistake, c.mistake) << what;
    EXPECT_THAT(answer.text, ::testing::StartsWith(c.textStart)) << what;
  }
}

}  // namespace
}  // namespace sonabar
