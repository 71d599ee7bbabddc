// A private sound server for one test, on tests/support/pulse/private-pulse.sh: started in a
// fresh temporary folder, with this process's sound clients pointed at it, and stopped and
// removed again when the object goes. Tests that share one server use the CTest fixture in
// PrivatePulse.cmake instead.
#pragma once

#include <string>

class PrivatePulse {
 public:
  // Starts the server and points PULSE_SERVER (and its cookie and client settings) at it;
  // check Running() before relying on it.
  PrivatePulse();
  // Stops every process it started and puts the environment back.
  ~PrivatePulse();
  PrivatePulse(const PrivatePulse&) = delete;
  PrivatePulse& operator=(const PrivatePulse&) = delete;

  bool Running() const { return running_; }
  const std::string& Folder() const { return folder_; }

  // A continuous 1 kHz sine at `gainDb` dBFS into the null sink, whose monitor is the
  // default source; replaces any tone. True once the tone plays.
  bool PlayTone(double gainDb);
  // The same into the sink `sink`, beside the tones of the other sinks.
  bool PlayToneOn(const std::string& sink, double gainDb);
  bool Silence();
  // A null sink beside the default one, shown as `description`; its monitor is the source
  // "<name>.monitor", shown as "Monitor of <description>". The defaults stay as they are.
  bool AddSink(const std::string& name, const std::string& description);
  // Unloads a sink added with AddSink, as a device unplugged; AddSink brings it back.
  bool UnloadSink(const std::string& name);
  // Kills the server outright, as a crash would.
  bool Kill();
  // Stops the server's process without ending it, as a hung server: it accepts connections
  // and answers nothing.
  bool Freeze();
  // Runs `arguments` with the script, e.g. "tone <folder> -6"; true when it succeeds.
  static bool RunScript(const std::string& arguments);

 private:
  std::string folder_;
  bool running_ = false;
  struct SavedVariable {
    const char* name;
    bool wasSet;
    std::string value;
  };
  SavedVariable saved_[3] = {
      {"PULSE_SERVER", false, {}}, {"PULSE_COOKIE", false, {}}, {"PULSE_CLIENTCONFIG", false, {}}};
};
