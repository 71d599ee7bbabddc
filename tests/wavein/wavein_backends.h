// The system wave-input backends that the device suite (wavein_device_test.cpp) runs over:
// PulseAudio on Linux (pulse_backends.cpp), the system's winmm under Wine on Windows
// (winmm_backends.cpp), each recording from a private PulseAudio server whose default source
// is the monitor of a null sink playing a tone of known level. What the two systems answer
// differently is data here, not a second copy of a test.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "message_window.h"
#include "platform/wavein/wavein.h"

// The second output the input tests record beside the default one, and the tones the two
// play then.
inline constexpr char kOtherOutputName[] = "sonabar_other";
inline constexpr char kOtherOutputDescription[] = "Other";
inline constexpr double kDefaultOutputTone = -6.0;
inline constexpr double kOtherOutputTone = -20.0;

// What the test process can do to the server beyond recording from it: make it fail, take
// its sources away or change its default, and read its list of record streams.
class ServerControl {
 public:
  // Kills the server outright, as a crash would.
  virtual bool Kill() = 0;
  // Stops the server's process without ending it, as a hung server: it accepts connections
  // and answers nothing.
  virtual bool Freeze() = 0;
  // Unloads the null sink, leaving the server nothing to record from.
  virtual bool RemoveSource() = 0;
  // Unloads the other output (SoundServer::AddOtherOutput), as a device unplugged; adding it
  // again brings it back.
  virtual bool RemoveOtherOutput() = 0;
  // Makes the other output's monitor the server's default source.
  virtual bool MakeOtherOutputTheDefaultInput() = 0;
  // Whether one of the server's record streams carries `application` as its program's name.
  virtual bool HasRecordStreamOf(const std::string& application) = 0;

 protected:
  ~ServerControl() = default;
};

// The sound server one test's device records from.
class SoundServer {
 public:
  virtual ~SoundServer() = default;
  // Up and ready for the device; false when it did not start or is not there.
  virtual bool Ready() const = 0;
  // A continuous 1 kHz sine at `gainDb` dBFS on the default source, replacing any tone; true
  // once it plays. A server whose tone is set from outside plays that one alone.
  virtual bool PlayTone(double gainDb) = 0;
  // A second null sink beside the default one (kOtherOutputName, shown as
  // kOtherOutputDescription), playing no tone until told; true once it is there. A server
  // set up from outside has it already.
  virtual bool AddOtherOutput() = 0;
  // As PlayTone, into the other output.
  virtual bool PlayOtherTone(double gainDb) = 0;
  // The control the test process has of the server; null where it has none, and then
  // WhyUncontrolled() says why, for the tests skipped for it.
  virtual ServerControl* Control() = 0;
  virtual std::string WhyUncontrolled() const = 0;
};

// Something set up for one test while it runs; ended when destroyed.
class DeviceLoop {
 public:
  virtual ~DeviceLoop() = default;
};

// Where a device runs its connection to the server, as the meter may make it: on a thread of
// its own, or in the event loop of the thread that opens it.
struct DeviceLoopKind {
  std::string name;
  // Sets the loop up for one test, the window's way of running it while the test waits for
  // a message included; null when there is nothing to set up.
  std::unique_ptr<DeviceLoop> (*enter)(MessageWindow& window);
};

// An input as the system lists it.
struct ListedInput {
  std::string name;
  std::string shown;
};

struct WaveInBackendKind {
  std::string name;
  // Starts the test's own server, or finds the one the CTest fixture started.
  std::unique_ptr<SoundServer> (*server)();
  // The levels the recordings are checked at: those the server can be told to play, or the
  // one it plays.
  std::vector<double> tones;
  std::vector<DeviceLoopKind> loops;

  // Where the systems differ.
  // Whether a close while buffers are queued is refused (WAVERR_STILLPLAYING), as Windows
  // does; Wine's winmm closes the device, which would end the recording there.
  bool refusesCloseWhileQueued;
  // A device id the system has no device for: the first after the default source where
  // the system offers that one alone.
  UINT absentDevice;
  // What a query of 24-bit PCM answers: a device that records 16 and 8 bits alone refuses
  // it; Wine's winmm converts, and takes it.
  MMRESULT query24Bits;
  // How the system lists the monitors of the default output and of the other one: the
  // sound server by the sources' names and descriptions, Wine's winmm by the descriptions
  // alone.
  ListedInput defaultInput;
  ListedInput otherInput;
  // The name of the input the system marks as its default: the default output's monitor on
  // the sound server; Wine lists a device of its own first, which records whatever the
  // server's default source is, and marks that one.
  std::string markedDefault;
};

// This system's backends.
std::vector<WaveInBackendKind> WaveInBackendsUnderTest();

// Test names and messages show a backend by its name.
inline void PrintTo(const WaveInBackendKind& kind, std::ostream* out) { *out << kind.name; }
