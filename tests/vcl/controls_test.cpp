// The controls of the meter window as the user sees and uses them: labels, the lamp's edit
// box, the readouts and the Hold button.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/vcl/tedit.h"
#include "platform/vcl/tform.h"
#include "platform/vcl/tlabel.h"
#include "platform/vcl/tspeedbutton.h"
#include "platform/vcl/tstatictext.h"
#include "vcl_fixture.h"

namespace {

using vcl::TForm;
using vcl_test::Mouse;
using vcl_test::PaintRecorder;
using vcl_test::VclTest;

// Holds an unshown form for the tests to put their controls on, and counts the form's paints. A
// test makes its controls as locals owned by form_, then calls ShowAndSettle(), and only then
// takes paint counts or reads pixels. The locals go away at the end of the test body, before form_
// does.
class ControlsTest : public VclTest {
 protected:
  // The form is not shown here, so a test can still add its controls first; OnPaint is set before
  // any show, so the first paint is counted too.
  ControlsTest() {
    form_.SetClientWidth(120);
    form_.SetClientHeight(387);
    form_.SetColor(vcl::clGray);
    form_.OnPaint = [this](vcl::TObject*) { ++formPaints_; };
  }

  // The fixed wait after the first paint lets paints that trail the showing run out, so they are
  // not counted against a baseline taken afterwards.
  void ShowAndSettle() {
    form_.Show();
    EXPECT_TRUE(vcl_test::WaitExposed(form_));
    EXPECT_TRUE(vcl_test::WaitFor([this] { return formPaints_ > 0; }));
    vcl_test::Wait(30);
  }

  std::uint32_t Shown(int x, int y) const { return vcl_test::ShownPixel(form_, x, y); }

  TForm form_;
  // Compared with an earlier value or with zero, not with an exact total, since the number of
  // paints a show brings is up to the window system.
  int formPaints_ = 0;
};

TEST_F(ControlsTest, LabelKeepsItsSpacesSizesToItsTextAndIsOpaqueInItsColour) {
  vcl::TLabel label(&form_);
  label.SetBounds(10, 54, 6, 14);
  label.SetColor(vcl::clBlack);
  label.Font()->SetColor(vcl::clWhite);
  label.Font()->SetName("Arial");
  label.Font()->SetHeight(-11);
  label.SetCaption("0");
  ShowAndSettle();
  // The width of "0" alone. "  0" below has the same digit, so any width beyond this one can only
  // come from the spaces.
  const int narrow = label.Width();

  label.SetCaption("-24");
  EXPECT_EQ(label.Caption(), "-24");
  EXPECT_GT(label.Width(), narrow);
  label.SetCaption("  0");
  EXPECT_EQ(label.Caption(), "  0");
  EXPECT_GT(label.Width(), narrow) << "the leading spaces take room";
  EXPECT_EQ(label.Left(), 10);
  EXPECT_EQ(label.Top(), 54);
  vcl_test::Wait(30);
  // The label's top-left corner lies in its padding: the background colour.
  EXPECT_EQ(Shown(10, 54), 0x000000u);
}

TEST_F(ControlsTest, ANewLabelTextRepaintsItsFormAndTheSameTextRepaintsNothing) {
  vcl::TLabel label(&form_);
  label.SetBounds(10, 54, 6, 14);
  label.SetCaption(" -4");
  ShowAndSettle();
  PaintRecorder labelPaints(label);
  const int before = formPaints_;

  label.SetCaption(" -4");
  // A paint that must not come gives no condition to wait for, so a fixed time passes before the
  // counts are read.
  vcl_test::Wait(60);
  EXPECT_EQ(formPaints_, before);
  EXPECT_EQ(labelPaints.Count(), 0);

  label.SetCaption("  6");
  // A new caption has to raise both counts: the form's own OnPaint runs and the label is painted.
  EXPECT_TRUE(vcl_test::WaitFor([&] { return formPaints_ > before; }));
  EXPECT_TRUE(vcl_test::WaitFor([&] { return labelPaints.Count() > 0; }));
}

// Every property set to the value it already holds: no paint of the control at all.
TEST_F(ControlsTest, SettingAControlToWhatItHoldsRedrawsNothing) {
  vcl::TEdit over(&form_);
  over.SetBounds(39, 9, 42, 22);
  over.SetText("  over");
  // A TColor keeps red in its low byte, while pixels are read back as 0xRRGGBB.
  over.SetColor(0x000046);
  over.SetEnabled(false);
  vcl::TStaticText reading(&form_);
  reading.SetBounds(4, 334, 52, 26);
  reading.SetAlignment(vcl::taCenter);
  reading.SetBorderStyle(vcl::sbsSunken);
  reading.SetColor(vcl::clWhite);
  reading.SetCaption("  -12.3");
  vcl::TSpeedButton hold(&form_);
  hold.SetBounds(40, 365, 41, 18);
  hold.SetCaption("Hold");
  hold.SetGroupIndex(1);
  hold.SetAllowAllUp(true);
  ShowAndSettle();

  const struct {
    const char* what;
    vcl::TControl* control;
    std::function<void()> setSame;
  } cases[] = {
      {"lamp off again", &over,
       [&] {
         over.SetColor(0x000046);
         over.SetEnabled(false);
       }},
      {"edit text", &over, [&] { over.SetText("  over"); }},
      {"readout text", &reading, [&] { reading.SetCaption("  -12.3"); }},
      {"readout colour", &reading, [&] { reading.SetColor(vcl::clWhite); }},
      {"button up", &hold,
       [&] {
         hold.SetDown(false);
         hold.SetCaption("Hold");
       }},
      {"place", &hold,
       [&] {
         hold.SetBounds(40, 365, 41, 18);
         hold.SetVisible(true);
       }},
  };
  for (const auto& c : cases) {
    // A new recorder for each case starts from zero, so a paint is put down to the case that
    // caused it.
    PaintRecorder paints(*c.control);
    c.setSame();
    vcl_test::Wait(40);
    EXPECT_EQ(paints.Count(), 0) << c.what;
  }
  // The counter-check: a real change of colour and state must be recorded, or the zeros above
  // would prove nothing.
  PaintRecorder lampPaints(over);
  over.SetColor(vcl::clRed);
  over.SetEnabled(true);
  EXPECT_TRUE(vcl_test::WaitFor([&] { return lampPaints.Count() > 0; }));
}

TEST_F(ControlsTest, DisabledEditShowsItsColourAndTypedTextIsReadBack) {
  vcl::TEdit over(&form_);
  over.SetBounds(39, 9, 42, 22);
  over.SetText("  over");
  // Red 0x46 in the low byte, so the pixel read below is 0x460000. That pixel, (75, 20), lies
  // inside the box, which spans 39 to 80 across and 9 to 30 down.
  over.SetColor(0x000046);
  over.SetEnabled(false);
  vcl::TEdit calibration(&form_);
  calibration.SetBounds(10, 60, 36, 24);
  calibration.SetText(" 0");
  ShowAndSettle();

  // Inside the box, right of its short text.
  EXPECT_EQ(Shown(39 + 36, 9 + 11), 0x460000u);

  // End puts the caret behind " 0", so the typed ",5" is appended and the text reads " 0,5", with
  // its leading space and comma kept.
  vcl_test::Press(calibration, vcl_test::Key::End);
  vcl_test::Type(calibration, ",5");
  EXPECT_EQ(calibration.Text(), " 0,5");
}

TEST_F(ControlsTest, HoldButtonTogglesDownAndUpOnEachClickAndTakesThePress) {
  vcl::TSpeedButton hold(&form_);
  hold.SetBounds(40, 365, 41, 18);
  hold.SetCaption("Hold");
  hold.SetGroupIndex(1);
  hold.SetAllowAllUp(true);
  vcl::TSpeedButton plain(&form_);
  plain.SetBounds(0, 0, 20, 18);
  vcl::TSpeedButton latched(&form_);
  latched.SetBounds(0, 20, 20, 18);
  // A group number other than hold's, so neither button's state acts on the other.
  latched.SetGroupIndex(2);
  int clicks = 0;
  hold.OnClick = [&](vcl::TObject* sender) {
    EXPECT_EQ(sender, &hold);
    ++clicks;
  };
  int formPresses = 0;
  form_.OnMouseDown = [&](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) {
    ++formPresses;
  };
  ShowAndSettle();
  EXPECT_FALSE(hold.Down());

  vcl_test::Click(hold);
  EXPECT_TRUE(hold.Down());
  vcl_test::Click(hold);
  EXPECT_FALSE(hold.Down());
  EXPECT_EQ(clicks, 2);
  // The other buttons neither work it nor reach the form, where a right press opens the
  // settings.
  vcl_test::Click(hold, Mouse::Right);
  vcl_test::Click(hold, Mouse::Middle);
  EXPECT_FALSE(hold.Down());
  // Needed beside Down(): if both the right and the middle press toggled the button, it would be
  // up again, but clicks would be 4.
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(formPresses, 0) << "a press on a control is the control's";

  // Outside a group a button never stays down.
  plain.SetDown(true);
  vcl_test::Click(plain);
  EXPECT_FALSE(plain.Down());
  // In a group without AllowAllUp a click on a down button leaves it down.
  vcl_test::Click(latched);
  EXPECT_TRUE(latched.Down());
  // With a plain toggle this second click would release the button.
  vcl_test::Click(latched);
  EXPECT_TRUE(latched.Down());
}

TEST_F(ControlsTest, APressOnALabelDoesNotReachTheForm) {
  vcl::TLabel label(&form_);
  label.SetBounds(10, 54, 6, 14);
  label.SetCaption("-24");
  int formPresses = 0;
  form_.OnMouseDown = [&](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) {
    ++formPresses;
  };
  ShowAndSettle();
  // A point two pixels in from the label's corner stays inside it however narrow its text makes
  // it.
  vcl_test::Click(label, Mouse::Right, 2, 2);
  EXPECT_EQ(formPresses, 0);
  // The same right press on bare form, clear of the label, must count once; this shows that the
  // handler works and that the zero above is the label's doing.
  vcl_test::Click(form_, Mouse::Right, 60, 200);
  EXPECT_EQ(formPresses, 1);
}

}  // namespace
