#include "app/meter_window.h"

#include <exception>
#include <utility>

#include "app/readings_trace.h"
#include "metering/metering_cycle.h"
#include "metering/number_text.h"
#include "platform/vcl/decimal_separator.h"
#include "platform/vcl/error_report.h"
#include "platform/vcl/tapplication.h"
#include "platform/wavein/wavein.h"
#include "settings/settings_store.h"

namespace sonabar {

namespace {

constexpr int kClientWidth = 120;
constexpr int kClientHeight = 387;
constexpr int kOuterWidth = 128;

// A device failure met while the device error box for an earlier one is open: that box
// already says it, and the program ends when it is answered.
struct DeviceFailureAlreadyShown {};

}  // namespace

TForm1::TForm1(MeterWindowParts parts)
    : Face(*this, State,
           FaceSettings{Settings.amber, Settings.OnTop, Settings.dbScale, Settings.cal,
                        Settings.decay, Settings.Acolor, Settings.Bcolor},
           parts.storedTextsToBoxes, vcl::DecimalSeparator()),
      parts_(std::move(parts)) {
  cycleDisplay_ = parts_.display.Given() != nullptr ? parts_.display.Given() : &Face;
  if (ReadingsTrace::Requested()) {
    trace_ = std::make_unique<ReadingsTrace>(*cycleDisplay_, vcl::DecimalSeparator());
    cycleDisplay_ = trace_.get();
  }

  SetBorderStyle(vcl::bsDialog);
  SetFormStyle(vcl::fsStayOnTop);
  SetPosition(vcl::poScreenCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  SetColor(vcl::clGray);

  OnCreate = [this](vcl::TObject* sender) { FormCreate(sender); };
  OnActivate = [this](vcl::TObject* sender) { FormActivate(sender); };
  OnMouseDown = [this](vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift,
                       int x, int y) { FormMouseDown(sender, button, shift, x, y); };
  OnCloseQuery = [this](vcl::TObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
  OnClose = [this](vcl::TObject* sender, vcl::TCloseAction& action) { FormClose(sender, action); };
  SetMessageHandler(MM_WIM_DATA, [this](vcl::TMessage& message) { MMWimData(message); });
  StallTimer.SetEnabled(false);
  StallTimer.SetInterval(kStallInterval);
  StallTimer.OnTimer = [this](vcl::TObject* sender) { StallTimerTimer(sender); };
  InputRetryTimer.SetEnabled(false);
  InputRetryTimer.SetInterval(kInputRetryInterval);
  InputRetryTimer.OnTimer = [this](vcl::TObject* sender) { InputRetryTimerTimer(sender); };
}

void TForm1::FormCreate(vcl::TObject*) {
  settingsOpened_ = LoadSettings(Settings, parts_.registry);
  SetCaption(kMeterCaption);
  State.DecayRate = TextToInt32(Settings.decay).value_or(kDecayFallback);
  State.BarL = 0;
  State.BarR = 0;
  Capture.ChooseInput(parts_.inputForThisRun.value_or(Settings.input));
  Capture.StartCapture();
  Capture.Closing = false;
  Capture.CloseReady = false;
  // An input away from the start has its sign shown and is looked for already.
  if (Capture.InputConnected()) StallTimer.SetEnabled(true);
}

void TForm1::FormActivate(vcl::TObject*) {
  MoveTo(Settings.left, Settings.top);
  SetWidth(kOuterWidth);
}

void TForm1::FormMouseDown(vcl::TObject*, vcl::TMouseButton Button, vcl::TShiftState, int, int) {
  if (Button == vcl::mbRight && parts_.openSettings) parts_.openSettings();
}

void TForm1::FormCloseQuery(vcl::TObject*, bool& CanClose) {
  // The device has failed and its box waits for OK: a close request (a log-out, a signal)
  // ends the program as OK would, saving nothing.
  if (deviceErrorShown_) vcl::Halt(0);
  // The drain hands the buffers back at once; silence from now on is no stall.
  StallTimer.SetEnabled(false);
  InputRetryTimer.SetEnabled(false);
  Capture.BeginDrain();
  CanClose = Capture.CloseReady;
}

void TForm1::FormClose(vcl::TObject*, vcl::TCloseAction&) {
  // Settings that could not be opened at the start are left alone.
  if (!settingsOpened_) return;
  // The drain is over and the device closed: a failed save is reported (in a box to the user
  // who closed the meter, in the log when the system asked), and the program still ends,
  // since there is nothing left that could succeed on a second try.
  try {
    SavePosition(Settings, parts_.registry, Left(), Top());
  } catch (const std::exception& error) {
    vcl::ReportException(error);
  }
}

void TForm1::MMWimData(vcl::TMessage& Message) {
  if (StallTimer.Enabled()) {
    // The interval starts afresh with every buffer.
    StallTimer.SetEnabled(false);
    StallTimer.SetEnabled(true);
  }
  Face.ShowInputResumed();
  const CycleSettings cycleSettings{Settings.PeakHold, vcl::DecimalSeparator(),
                                    MeterModeFrom(Settings.mode)};
  try {
    RunMeteringCycle(Message.LParam, State, cycleSettings, cycleBuffers_, parts_.boxes,
                     *cycleDisplay_);
  } catch (const DeviceFailureAlreadyShown&) {
    // This buffer's steps end here; the box already open speaks for the device.
  }
}

void TForm1::StallTimerTimer(vcl::TObject*) {
  StallTimer.SetEnabled(false);
  Face.ShowInputStalled();
  // Silence from a chosen input may mean it was unplugged; the device then lets it go.
  Capture.CheckInputPresent();
}

void TForm1::InputRetryTimerTimer(vcl::TObject*) { Capture.RetryInput(); }

void TForm1::InputConnectionChanged(bool connected) {
  if (trace_) trace_->InputConnection(connected);
  InputRetryTimer.SetEnabled(!connected);
  StallTimer.SetEnabled(false);
  if (connected) {
    StallTimer.SetEnabled(true);
  } else {
    Face.ShowInputStalled();
  }
}

HWND TForm1::CaptureWindow() { return Handle(); }

void TForm1::DeviceFailed(const char* text) {
  // Buffers coming back while the box is open are handled as usual, and each may fail
  // again; one box per failure of the device.
  if (deviceErrorShown_) throw DeviceFailureAlreadyShown{};
  deviceErrorShown_ = true;
  StallTimer.SetEnabled(false);
  vcl::Application->MessageBox(text, kDeviceErrorCaption, vcl::MB_OK);
  vcl::Halt(0);
}

void TForm1::RequestClose() { Close(); }

}  // namespace sonabar
