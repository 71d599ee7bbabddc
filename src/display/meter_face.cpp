// The still face and the controls' design: what the meter window's paint draws and sets.
#include <array>

#include "display/face_geometry.h"
#include "display/meter_display.h"
#include "platform/vcl/accessibility.h"

namespace sonabar {

namespace {

using namespace face;

// The scale labels at their design places, each level with the major tick it faces when the
// window's outer height is 412. The one-digit marks keep their leading spaces.
struct ScaleLabel {
  vcl::TLabel MeterDisplay::*label;
  int left;
  int top;
  // The design's text height; our faces' line height is a pixel less than the design's, and
  // the label's middle is what lines up with its tick.
  int height;
  const char* designCaption;
  const char* dbText;
  const char* markText;
};

constexpr std::array<ScaleLabel, 8> kScaleLabels{{
    {&MeterDisplay::Label4, 11, 273, 14, "-24", "-24", "  1"},
    {&MeterDisplay::Label5, 10, 236, 14, " -20", "-20", "  2"},
    {&MeterDisplay::Label6, 10, 200, 14, " -16", "-16", "  3"},
    {&MeterDisplay::Label7, 10, 164, 14, "-12", "-12", "  4"},
    {&MeterDisplay::Label8, 10, 128, 14, "-8", " -8", "  5"},
    {&MeterDisplay::Label9, 10, 89, 14, "-4", " -4", "  6"},
    {&MeterDisplay::Label10, 10, 54, 14, "0", "  0", "  7"},
    {&MeterDisplay::Label12, 13, 307, 13, "dB", " dB", ""},
}};

// The form's own font is MS Sans Serif at 11 pixels, the TFont default; Arial is the scale's.
void DesignScaleLabel(vcl::TLabel& label, const ScaleLabel& design, bool arial) {
  label.SetBounds(design.left, design.top, 0, 0);
  label.SetColor(vcl::clBlack);
  label.Font()->SetColor(vcl::clWhite);
  if (arial) {
    label.Font()->SetName("Arial");
    label.Font()->SetHeight(-11);
  }
  label.SetCaption(design.designCaption);
  label.SetHeight(design.height);
}

void DesignReadout(vcl::TStaticText& readout, int left, const char* spokenName) {
  readout.SetBounds(left, 334, 52, 26);
  readout.SetAlignment(vcl::taCenter);
  readout.SetBorderStyle(vcl::sbsSunken);
  readout.SetColor(vcl::clWhite);
  readout.Font()->SetHeight(-16);
  readout.Font()->SetStyle(vcl::fsBold);
  vcl::SetAccessibleName(readout, spokenName);
  vcl::SetAccessibleValue(readout, "no reading");
}

}  // namespace

MeterDisplay::MeterDisplay(vcl::TForm& form, MeterState& state, FaceSettings settings,
                           StoredTextsToBoxes storedTextsToBoxes, char decimalSeparator)
    : form_(form),
      state_(state),
      settings_(settings),
      storedTextsToBoxes_(std::move(storedTextsToBoxes)),
      decimalSeparator_(decimalSeparator) {
  over.SetBounds(39, 9, 42, 22);
  over.SetReadOnly(true);
  over.SetText("  over");
  over.SetColor(kLampUntouched);
  over.SetEnabled(false);
  vcl::SetAccessibleName(over, "Overload lamp");
  vcl::SetAccessibleValue(over, "No overload");

  DesignReadout(ReadingL, 4, "Left level");
  DesignReadout(ReadingR, 64, "Right level");

  Hold.SetBounds(40, 365, 41, 18);
  Hold.SetCaption("Hold");
  Hold.SetGroupIndex(1);
  Hold.SetAllowAllUp(true);
  vcl::SetAccessibleName(Hold, "Hold readouts");

  for (const ScaleLabel& design : kScaleLabels) {
    DesignScaleLabel(this->*design.label, design, design.label != &MeterDisplay::Label12);
  }

  form_.OnPaint = [this](vcl::TObject* sender) { FormPaint(sender); };
  form_.OnClick = [this](vcl::TObject* sender) { FormClick(sender); };
}

void MeterDisplay::FormPaint(vcl::TObject*) {
  // Through the form's own stacking, which never activates it: a paint must not take the
  // keyboard from whatever the user is working in.
  form_.SetStayOnTop(settings_.OnTop);
  if (storedTextsToBoxes_) storedTextsToBoxes_(settings_.cal, settings_.decay);

  // The defined outer height, not the desktop's frame, so labels and ticks always line up.
  const int base = form_.Height() - kBaselineOffset;
  state_.Baseline = base;
  state_.HeldL = 0;
  state_.HeldR = 0;

  vcl::TCanvas& canvas = *form_.Canvas();
  canvas.Pen()->SetColor(vcl::clWhite);
  canvas.Brush()->SetColor(vcl::clBlack);
  canvas.FillRect(vcl::Rect(kPanelLeft, base - kPanelTopAboveBaseline, kPanelRight,
                            base + kPanelBottomBelowBaseline));
  // The second line starts where the first left off, so it draws the corner.
  canvas.MoveTo(kPanelLeft, base + kPanelBottomBelowBaseline);
  canvas.LineTo(kPanelRight, base + kPanelBottomBelowBaseline);
  canvas.LineTo(kPanelRight, base - kPanelTopAboveBaseline);

  DrawScaleTicks(kLeftTickX, base);
  DrawScaleTicks(kRightTickX, base);
  SetScaleLabels();
  state_.Table.Build();
}

void MeterDisplay::DrawScaleTicks(int x, int base) {
  vcl::TCanvas& canvas = *form_.Canvas();
  for (const int height : kMajorTicks) {
    canvas.MoveTo(x, base - height);
    canvas.LineTo(x + kMajorTickLength, base - height);
  }
  for (const int height : kMinorTicks) {
    canvas.MoveTo(x + kMinorTickIndent, base - height);
    canvas.LineTo(x + kMajorTickLength, base - height);
  }
}

void MeterDisplay::SetScaleLabels() {
  // Unchanged texts redraw nothing, so a paint that sets them asks for no further paint.
  for (const ScaleLabel& design : kScaleLabels) {
    vcl::TLabel& label = this->*design.label;
    label.SetCaption(settings_.dbScale ? design.dbText : design.markText);
    label.SetHeight(design.height);
  }
}

}  // namespace sonabar
