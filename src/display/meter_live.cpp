// The live parts drawn over the face on every buffer: bars, markers, readouts and the lamp.
#include <algorithm>
#include <string>

#include "display/face_geometry.h"
#include "display/meter_display.h"
#include "metering/number_text.h"
#include "platform/vcl/accessibility.h"

namespace sonabar {

namespace {

using namespace face;

// Six characters, as a reading is: no number at all, where a level would be.
constexpr const char* kStalledReadout = "  ----";

// What a screen reader says for a readout: "-12.3 dB", or "silence" for a silent channel.
std::string SpokenLevel(const std::string& readout) {
  const std::string shown =
      readout.substr(std::min(readout.find_first_not_of(' '), readout.size()));
  if (shown == "-inf") return "silence";
  return shown + " dB";
}

void ShowReadout(vcl::TStaticText& readout, double level, char decimalSeparator) {
  std::string text = ReadoutText(level, decimalSeparator);
  if (text == readout.Caption()) return;
  vcl::SetAccessibleValue(readout, SpokenLevel(text));
  readout.SetCaption(text);
}

}  // namespace

bool MeterDisplay::HoldDown() { return Hold.Down(); }

void MeterDisplay::ShowReadings(double left, double right) {
  if (!stalled_ && shownLevels_ == std::pair(left, right)) return;
  ShowReadout(ReadingL, left, decimalSeparator_);
  ShowReadout(ReadingR, right, decimalSeparator_);
  shownLevels_ = {left, right};
}

void MeterDisplay::LampOn() {
  over.SetColor(kLampOn);
  over.SetEnabled(true);
  vcl::SetAccessibleValue(over, "Overload");
}

void MeterDisplay::LampOff() {
  over.SetEnabled(false);
  over.SetColor(kLampOff);
  vcl::SetAccessibleValue(over, "No overload");
}

void MeterDisplay::DrawBars(std::int32_t left, std::int32_t right) {
  vcl::TPen& pen = *form_.Canvas()->Pen();
  pen.SetStyle(vcl::psSolid);
  DrawBar(left, kLeftBarX, settings_.Acolor, settings_.Acolor & kDimMask);
  DrawBar(right, kRightBarX, settings_.Bcolor, settings_.Bcolor & kDimMask);
  // The pen is left as the markers draw, as the canvas has always been after a buffer.
  pen.SetColor(kMarkerColour);
}

void MeterDisplay::DrawMarker(Channel channel, std::int32_t height) {
  vcl::TCanvas& canvas = *form_.Canvas();
  canvas.Pen()->SetStyle(vcl::psSolid);
  canvas.Pen()->SetColor(kMarkerColour);
  const int x = channel == Channel::kLeft ? kLeftBarX : kRightBarX;
  const int y = state_.Baseline - height;
  canvas.MoveTo(x, y);
  canvas.LineTo(x + kBarWidth, y);
}

void MeterDisplay::DrawBar(int height, int x, vcl::TColor colour, vcl::TColor dim) {
  const int yellowStart = settings_.amber ? kAmberZoneStart : kRedZoneStart;
  // The cycle keeps bars within 1 to 255; a height outside the column would paint the face.
  const int h = std::clamp(height, 0, kBarTop);
  // The current outer height, which is what the paint took its Baseline from.
  const int base = form_.Height() - kBaselineOffset;
  vcl::TCanvas& canvas = *form_.Canvas();
  // The band from height a up to height b; empty when they are equal.
  const auto band = [&](int a, int b, vcl::TColor fill) {
    canvas.Brush()->SetColor(fill);
    canvas.FillRect(vcl::Rect(x, base - b, x + kBarWidth, base - a));
  };
  // Each zone lit up to the bar and unlit above it; all four together repaint the column, so
  // the previous bar and marker need no erasing.
  if (h < yellowStart) {
    band(0, h, colour);
    band(h, yellowStart, dim);
    band(yellowStart, kRedZoneStart, kYellowUnlit);
    band(kRedZoneStart, kBarTop, kRedUnlit);
  } else if (h < kRedZoneStart) {
    band(0, yellowStart, colour);
    band(yellowStart, h, kYellowLit);
    band(h, kRedZoneStart, kYellowUnlit);
    band(kRedZoneStart, kBarTop, kRedUnlit);
  } else {
    band(0, yellowStart, colour);
    band(yellowStart, kRedZoneStart, kYellowLit);
    band(kRedZoneStart, h, kRedLit);
    band(h, kBarTop, kRedUnlit);
  }
}

void MeterDisplay::ShowInputStalled() {
  if (stalled_) return;
  shownLevels_.reset();
  stalled_ = ReadoutsShown{ReadingL.Caption(), ReadingR.Caption(), vcl::AccessibleValue(ReadingL),
                           vcl::AccessibleValue(ReadingR)};
  for (vcl::TStaticText* readout : {&ReadingL, &ReadingR}) {
    readout->SetCaption(kStalledReadout);
    vcl::SetAccessibleValue(*readout, "no input");
  }
  const vcl::TColor leftDim = settings_.Acolor & kDimMask;
  const vcl::TColor rightDim = settings_.Bcolor & kDimMask;
  DrawBar(0, kLeftBarX, leftDim, leftDim);
  DrawBar(0, kRightBarX, rightDim, rightDim);
}

void MeterDisplay::ShowInputResumed() {
  if (!stalled_) return;
  ReadingL.SetCaption(stalled_->left);
  ReadingR.SetCaption(stalled_->right);
  vcl::SetAccessibleValue(ReadingL, stalled_->leftSpoken);
  vcl::SetAccessibleValue(ReadingR, stalled_->rightSpoken);
  stalled_.reset();
}

void MeterDisplay::FormClick(vcl::TObject*) {
  // The lamp's countdown stays; the lamp comes back only with a new overload.
  LampOff();
  state_.HoldL = 1;
  state_.HoldR = 1;
}

}  // namespace sonabar
