// Linux: the PulseAudio device, each test on a private server of its own that the test drives
// (support/pulse/private_pulse.h), its connection run on a thread of its own or in Qt's event
// loop of the opening thread, as in the meter's window thread.
#include <QCoreApplication>
#include <cstdlib>
#include <memory>
#include <string>

#include "support/pulse/private_pulse.h"
#include "wavein_backends.h"

namespace {

// Runs a client tool against the private server (the environment points at it).
bool Client(const std::string& command) { return std::system(command.c_str()) == 0; }

class PrivateServer final : public SoundServer, public ServerControl {
 public:
  bool Ready() const override { return pulse_.Running(); }
  bool PlayTone(double gainDb) override { return pulse_.PlayTone(gainDb); }
  bool AddOtherOutput() override {
    return pulse_.AddSink(kOtherOutputName, kOtherOutputDescription);
  }
  bool PlayOtherTone(double gainDb) override { return pulse_.PlayToneOn(kOtherOutputName, gainDb); }
  ServerControl* Control() override { return this; }
  std::string WhyUncontrolled() const override { return {}; }

  bool Kill() override { return pulse_.Kill(); }
  bool Freeze() override { return pulse_.Freeze(); }
  bool RemoveSource() override { return Client("pactl unload-module module-null-sink"); }
  bool RemoveOtherOutput() override { return pulse_.UnloadSink(kOtherOutputName); }
  bool MakeOtherOutputTheDefaultInput() override {
    return Client(std::string("pactl set-default-source ") + kOtherOutputName + ".monitor");
  }
  bool HasRecordStreamOf(const std::string& application) override {
    return Client("pactl list source-outputs | grep -q 'application.name = \"" + application +
                  "\"'");
  }

 private:
  PrivatePulse pulse_;
};

// The meter's window thread: a Qt application whose event loop the waiting thread runs.
class QtEventLoop final : public DeviceLoop {
 public:
  explicit QtEventLoop(MessageWindow& window) {
    window.SetPump([](std::chrono::milliseconds most) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents,
                                      static_cast<int>(most.count()));
    });
  }

 private:
  static inline int argc_ = 1;
  static inline char name_[] = "wavein_device_test";
  static inline char* argv_[] = {name_, nullptr};
  QCoreApplication application_{argc_, argv_};
};

}  // namespace

std::vector<WaveInBackendKind> WaveInBackendsUnderTest() {
  return {{
      .name = "pulse",
      .server = [] { return std::unique_ptr<SoundServer>(new PrivateServer); },
      .tones = {-6.0, -20.0},
      .loops = {{"OwnThread", [](MessageWindow&) { return std::unique_ptr<DeviceLoop>(); }},
                {"WindowsEventLoop",
                 [](MessageWindow& window) -> std::unique_ptr<DeviceLoop> {
                   return std::make_unique<QtEventLoop>(window);
                 }}},
      .refusesCloseWhileQueued = true,
      .absentDevice = 1,
      .query24Bits = WAVERR_BADFORMAT,
      .defaultInput = {"sonabar_null.monitor", "Monitor of Null Output"},
      .otherInput = {std::string(kOtherOutputName) + ".monitor",
                     std::string("Monitor of ") + kOtherOutputDescription},
      .markedDefault = "sonabar_null.monitor",
  }};
}
