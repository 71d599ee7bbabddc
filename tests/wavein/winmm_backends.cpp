// Windows: the system's winmm under Wine, recording from PulseAudio's default source. The
// server is the CTest fixture's, playing the tone SONABAR_TONE_DB names: a Windows program
// cannot run the server's script, so the tests that drive the server are skipped here.
#include <cstdlib>
#include <memory>
#include <string>

#include "wavein_backends.h"

namespace {

// The tone's level in dBFS, as the fixture plays it.
double FixtureTone() {
  const char* tone = std::getenv("SONABAR_TONE_DB");
  return tone != nullptr ? std::atof(tone) : -6.0;
}

class FixtureServer final : public SoundServer {
 public:
  // The fixture's environment points the system's sound at the server.
  bool Ready() const override { return std::getenv("PULSE_SERVER") != nullptr; }
  bool PlayTone(double gainDb) override { return gainDb == FixtureTone(); }
  ServerControl* Control() override { return nullptr; }
  std::string WhyUncontrolled() const override {
    return "the sound server is the CTest fixture's: a Windows program cannot run its script";
  }
};

}  // namespace

std::vector<WaveInBackendKind> WaveInBackendsUnderTest() {
  return {{
      .name = "winmm",
      .server = [] { return std::unique_ptr<SoundServer>(new FixtureServer); },
      .tones = {FixtureTone()},
      // The system runs the device on a thread of its own; the test's thread handles its
      // window's messages.
      .loops = {{"OwnThread", [](MessageWindow&) { return std::unique_ptr<DeviceLoop>(); }}},
      .refusesCloseWhileQueued = false,
      .absentDevice = 1000,
      .query24Bits = MMSYSERR_NOERROR,
  }};
}
