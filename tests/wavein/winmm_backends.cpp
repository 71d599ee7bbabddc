// Windows: the system's winmm under Wine, recording from PulseAudio's default source. The
// server is the CTest fixture's, playing the tone SONABAR_TONE_DB names, with the other
// output playing SONABAR_OTHER_TONE_DB where the fixture added it: a Windows program cannot
// run the server's script, so the tests that drive the server are skipped here.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "wavein_backends.h"

namespace {

// A tone's level in dBFS, as the fixture plays it; NaN, equal to no level, where it plays none.
double FixtureLevel(const char* variable, double unset) {
  const char* tone = std::getenv(variable);
  return tone != nullptr ? std::atof(tone) : unset;
}

double FixtureTone() { return FixtureLevel("SONABAR_TONE_DB", -6.0); }
double FixtureOtherTone() { return FixtureLevel("SONABAR_OTHER_TONE_DB", std::nan("")); }

class FixtureServer final : public SoundServer {
 public:
  // The fixture's environment points the system's sound at the server.
  bool Ready() const override { return std::getenv("PULSE_SERVER") != nullptr; }
  bool PlayTone(double gainDb) override { return gainDb == FixtureTone(); }
  bool AddOtherOutput() override { return !std::isnan(FixtureOtherTone()); }
  bool PlayOtherTone(double gainDb) override { return gainDb == FixtureOtherTone(); }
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
      // Wine names a device by its source's description.
      .defaultInput = {"Monitor of Null Output", "Monitor of Null Output"},
      .otherInput = {std::string("Monitor of ") + kOtherOutputDescription,
                     std::string("Monitor of ") + kOtherOutputDescription},
      .markedDefault = "PulseAudio",
  }};
}
