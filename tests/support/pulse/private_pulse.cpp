/*
 * Runs a sound server for tests by passing commands to a shell script, and points this process's
 * PulseAudio clients at it through environment variables. The constructor saves the old values,
 * asks for a start in a freshly named temporary folder, then sets the new ones; the destructor
 * asks for a stop and restores. The commands between name that same folder and return true when
 * the script exits with 0.
 */
#include "support/pulse/private_pulse.h"

#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>

namespace {

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string FreshFolder() {
  std::random_device random;
  std::ostringstream name;
  // Two random numbers in hex keep runs side by side apart; only the name is made here, not the
  // folder.
  name << "sonabar-pulse-" << std::hex << random() << random();
  return (std::filesystem::temp_directory_path() / name.str()).string();
}

}  // namespace

// SONABAR_PRIVATE_PULSE may name another script with the same commands, such as the
// private PipeWire server's.
bool PrivatePulse::RunScript(const std::string& arguments) {
  const char* chosen = std::getenv("SONABAR_PRIVATE_PULSE");
  const std::string script =
      chosen != nullptr && *chosen != '\0' ? chosen : SONABAR_PRIVATE_PULSE_SCRIPT;
  const std::string command = Quoted(script) + " " + arguments;
  return std::system(command.c_str()) == 0;
}

PrivatePulse::PrivatePulse() : folder_(FreshFolder()) {
  for (SavedVariable& variable : saved_) {
    // Copied before the setenv calls below, which may invalidate getenv's pointer.
    if (const char* value = std::getenv(variable.name)) {
      variable.wasSet = true;
      variable.value = value;
    }
  }
  running_ = RunScript("start " + Quoted(folder_));
  // Set even when the start failed, so clients then find no server here instead of reaching the
  // user's own.
  setenv("PULSE_SERVER", ("unix:" + folder_ + "/native").c_str(), 1);
  setenv("PULSE_COOKIE", (folder_ + "/cookie").c_str(), 1);
  setenv("PULSE_CLIENTCONFIG", (folder_ + "/client.conf").c_str(), 1);
}

PrivatePulse::~PrivatePulse() {
  RunScript("stop " + Quoted(folder_));
  for (const SavedVariable& variable : saved_) {
    // A variable that was unset is removed again, not left empty.
    if (variable.wasSet) {
      setenv(variable.name, variable.value.c_str(), 1);
    } else {
      unsetenv(variable.name);
    }
  }
}

bool PrivatePulse::PlayTone(double gainDb) {
  std::ostringstream arguments;
  arguments << "tone " << Quoted(folder_) << " " << gainDb;
  return RunScript(arguments.str());
}

bool PrivatePulse::PlayToneOn(const std::string& sink, double gainDb) {
  std::ostringstream arguments;
  arguments << "tone-on " << Quoted(folder_) << " " << Quoted(sink) << " " << gainDb;
  return RunScript(arguments.str());
}

bool PrivatePulse::AddSink(const std::string& name, const std::string& description) {
  return RunScript("sink " + Quoted(folder_) + " " + Quoted(name) + " " + Quoted(description));
}

bool PrivatePulse::UnloadSink(const std::string& name) {
  return RunScript("unload-sink " + Quoted(folder_) + " " + Quoted(name));
}

bool PrivatePulse::Silence() { return RunScript("silence " + Quoted(folder_)); }

bool PrivatePulse::Kill() { return RunScript("kill " + Quoted(folder_)); }

bool PrivatePulse::Freeze() { return RunScript("freeze " + Quoted(folder_)); }
