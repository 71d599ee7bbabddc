// The meter window's picture: the still face its paint draws (panel, frame, ticks, scale
// labels), and the live parts the metering cycle draws over it on every buffer (bars,
// peak-hold markers, readouts, the overload lamp), with the Hold button and the reset click.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "display/face_settings.h"
#include "metering/cycle_interfaces.h"
#include "metering/meter_state.h"
#include "platform/vcl/tedit.h"
#include "platform/vcl/tform.h"
#include "platform/vcl/tlabel.h"
#include "platform/vcl/tspeedbutton.h"
#include "platform/vcl/tstatictext.h"

namespace sonabar {

// The meter window's caption: what the taskbar, the window manager and screen readers call it.
inline constexpr const char* kMeterCaption = " Sonabar";

class MeterDisplay final : public CycleDisplay {
 public:
  // Places the controls on `form` and takes its OnPaint and OnClick. `state` gives the
  // baseline, the markers and the scale table the paint rebuilds.
  MeterDisplay(vcl::TForm& form, MeterState& state, FaceSettings settings,
               StoredTextsToBoxes storedTextsToBoxes, char decimalSeparator);

  // The paint handler: stacking, the dialog's boxes, Baseline, fresh markers, the face, the
  // scale labels and the scale table, in that order.
  void FormPaint(vcl::TObject* Sender);
  // Draws one tick column with the canvas's current pen; `base` is the y of height 0.
  void DrawScaleTicks(int x, int base);
  // The scale labels' texts for the current dbScale; the settings dialog calls it after "OK".
  void SetScaleLabels();
  // A left click on the meter: the lamp goes out and both markers come down.
  void FormClick(vcl::TObject* Sender);

  // No buffer has come for a while: both readouts show dashes (a screen reader hears "no
  // input") and both bars go dark, dimmed with the given colours, so a stalled input does
  // not pass for a steady level. InputResumed puts the readouts back as they were, before
  // the next buffer is drawn over them.
  void ShowInputStalled();
  void ShowInputResumed();
  bool InputStalled() const { return stalled_.has_value(); }

  // CycleDisplay
  bool HoldDown() override;
  void ShowReadings(double left, double right) override;
  void LampOn() override;
  void LampOff() override;
  void DrawBars(std::int32_t left, std::int32_t right) override;
  void DrawMarker(Channel channel, std::int32_t height) override;

  // One bar column at `x`: each zone lit up to `height` (green in `colour`, dimmed to `dim`
  // above it) and unlit above, so the previous bar and marker need no erasing.
  void DrawBar(int height, int x, vcl::TColor colour, vcl::TColor dim);

 private:
  vcl::TForm& form_;
  MeterState& state_;
  FaceSettings settings_;
  StoredTextsToBoxes storedTextsToBoxes_;
  char decimalSeparator_;
  // While stalled: the readouts' texts and spoken values to give back.
  struct ReadoutsShown {
    std::string left, right, leftSpoken, rightSpoken;
  };
  std::optional<ReadoutsShown> stalled_;
  // The levels the readouts show: a steady level needs no new text.
  std::optional<std::pair<double, double>> shownLevels_;

 public:
  // The controls, by their designer names.
  vcl::TEdit over{&form_};  // the overload lamp
  vcl::TStaticText ReadingL{&form_};
  vcl::TStaticText ReadingR{&form_};
  vcl::TSpeedButton Hold{&form_};
  vcl::TLabel Label4{&form_};
  vcl::TLabel Label5{&form_};
  vcl::TLabel Label6{&form_};
  vcl::TLabel Label7{&form_};
  vcl::TLabel Label8{&form_};
  vcl::TLabel Label9{&form_};
  vcl::TLabel Label10{&form_};
  vcl::TLabel Label12{&form_};  // the unit
};

}  // namespace sonabar
