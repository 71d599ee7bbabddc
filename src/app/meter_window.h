// The meter window: it loads the settings and starts recording when created, takes its stored
// place when first shown, runs the metering cycle for every returned buffer, and closes only
// after every buffer has come back from the device, saving its position. When no buffer has
// come for half a second it shows that the input has stalled, until the next one comes; a
// chosen input that has gone away shows the same until it is back and recorded again.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/readings_trace.h"
#include "capture/capture_cycle_buffers.h"
#include "capture/capture_host.h"
#include "capture/wave_capture.h"
#include "display/face_settings.h"
#include "display/meter_display.h"
#include "metering/cycle_interfaces.h"
#include "metering/meter_state.h"
#include "platform/registry/registry_backend.h"
#include "platform/vcl/tform.h"
#include "platform/vcl/ttimer.h"
#include "settings/meter_settings.h"

namespace sonabar {

// Where the cycle draws: the window's own face unless another display is given.
class DisplayChoice {
 public:
  DisplayChoice() = default;
  // Implicit, so parts name a display as they would a reference.
  DisplayChoice(CycleDisplay& display) : display_(&display) {}
  CycleDisplay* Given() const { return display_; }

 private:
  CycleDisplay* display_ = nullptr;
};

// What the meter window works with besides itself: where its settings are kept, the settings
// dialog's live boxes (read by the cycle, and given the stored texts by every paint) and,
// for tests, a display that takes the place of the window's own drawing.
struct MeterWindowParts {
  RegistryBackend& registry;
  CycleBoxes& boxes;
  DisplayChoice display = {};
  StoredTextsToBoxes storedTextsToBoxes = {};
  // Opens the settings dialog; a right-button press on the window runs it.
  std::function<void()> openSettings = {};
  // The input to meter in this run in place of the one in the settings (the command line's).
  std::optional<std::string> inputForThisRun = {};
};

class TForm1 : public vcl::TForm, private CaptureHost {
 public:
  explicit TForm1(MeterWindowParts parts);

  MeterSettings Settings;
  MeterState State;
  // The face, bars, readouts, lamp and Hold button, drawn from the settings above.
  MeterDisplay Face;
  WaveCapture Capture{*this};
  // Runs out when no buffer has come for kStallInterval.
  vcl::TTimer StallTimer;
  static constexpr unsigned kStallInterval = 500;
  // While the chosen input is away: looks for it every kInputRetryInterval.
  vcl::TTimer InputRetryTimer;
  static constexpr unsigned kInputRetryInterval = 1000;

  void FormCreate(vcl::TObject* Sender);
  void FormActivate(vcl::TObject* Sender);
  void FormMouseDown(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X,
                     int Y);
  void FormCloseQuery(vcl::TObject* Sender, bool& CanClose);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  void MMWimData(vcl::TMessage& Message);
  void StallTimerTimer(vcl::TObject* Sender);
  void InputRetryTimerTimer(vcl::TObject* Sender);

 private:
  HWND CaptureWindow() override;
  [[noreturn]] void DeviceFailed(const char* text) override;
  void RequestClose() override;
  void InputConnectionChanged(bool connected) override;

  MeterWindowParts parts_;
  // Set while the device error box is open: the program ends when it is answered.
  bool deviceErrorShown_ = false;
  // Whether the store's key opened when the settings were loaded; when not (a settings file
  // that is no regular file, too large, or locked by another program), the store is left
  // alone at the close, as it was at the start.
  bool settingsOpened_ = false;
  CaptureCycleBuffers cycleBuffers_{Capture};
  // Prints the readouts for the end-to-end runs, when the environment asks for it.
  std::unique_ptr<ReadingsTrace> trace_;
  CycleDisplay* cycleDisplay_ = nullptr;
};

}  // namespace sonabar
