// The meter window: it loads the settings and starts recording when created, takes its stored
// place when first shown, runs the metering cycle for every returned buffer, and closes only
// after every buffer has come back from the device, saving its position.
#pragma once

#include "capture/capture_cycle_buffers.h"
#include "capture/capture_host.h"
#include "capture/wave_capture.h"
#include "metering/cycle_interfaces.h"
#include "metering/meter_state.h"
#include "platform/registry/registry_backend.h"
#include "platform/vcl/tform.h"
#include "settings/meter_settings.h"

namespace sonabar {

// What the meter window works with besides itself: where its settings are kept, the settings
// dialog's live boxes and the drawing of the live meter.
struct MeterWindowParts {
  RegistryBackend& registry;
  CycleBoxes& boxes;
  CycleDisplay& display;
};

class TForm1 : public vcl::TForm, private CaptureHost {
 public:
  explicit TForm1(MeterWindowParts parts);

  MeterSettings Settings;
  MeterState State;
  WaveCapture Capture{*this};

  void FormCreate(vcl::TObject* Sender);
  void FormActivate(vcl::TObject* Sender);
  void FormCloseQuery(vcl::TObject* Sender, bool& CanClose);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  void MMWimData(vcl::TMessage& Message);

 private:
  HWND CaptureWindow() override;
  [[noreturn]] void DeviceFailed(const char* text) override;
  void RequestClose() override;

  MeterWindowParts parts_;
  CaptureCycleBuffers cycleBuffers_{Capture};
};

}  // namespace sonabar
