// The meter face as its paint leaves it: panel, frame, tick columns, scale labels level with
// their ticks, the dialog's boxes given the stored texts, the stacking re-applied, and no
// redraw for a text a control already shows.
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "display_fixture.h"

namespace sonabar::display_test {
namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kGray = 0x808080;

using vcl_test::PaintRecorder;
using vcl_test::Said;
using vcl_test::Spoken;

using FaceTest = DisplayTest;

TEST_F(FaceTest, PaintDrawsPanelFrameAndBothTickColumnsFromTheBaseline) {
  ShowAndSettle();
  const int b = Baseline();
  ASSERT_EQ(Form().Height(), 412);
  if (vcl_test::RunAtTwiceTheSize()) {
    EXPECT_EQ(vcl_test::DeviceScale(Form()), 2.0) << "drawn at twice the size";
  }
  ASSERT_EQ(b, 316);

  // Panel: columns 4 to 115, rows b - 278 to b + 11; grey around it.
  EXPECT_EQ(Pixel(4, b - 278), kBlack);
  EXPECT_EQ(Pixel(115, b + 11), kBlack);
  EXPECT_EQ(Pixel(3, b), kGray);
  EXPECT_EQ(Pixel(60, b - 279), kGray);
  EXPECT_EQ(Pixel(117, b), kGray);
  // Frame: the bottom line, the corner, the right line up to (not including) its end.
  for (const int x : {4, 60, 115}) EXPECT_EQ(Pixel(x, b + 12), kWhite) << x;
  EXPECT_EQ(Pixel(116, b + 12), kWhite) << "corner";
  EXPECT_EQ(Pixel(116, b - 277), kWhite);
  EXPECT_EQ(Pixel(116, b - 278), kGray);
  EXPECT_EQ(Pixel(3, b + 12), kGray);
  EXPECT_EQ(Pixel(60, b + 13), kGray);

  // Every row of both tick columns, from the panel's bottom to its top: a major tick covers
  // x to x + 5 at its height, a minor one x + 2 to x + 5, and every other pixel is the panel's.
  const std::set<int> major{1, 36, 73, 109, 146, 182, 219, 255};
  const std::set<int> minor{55, 91, 128, 164, 200, 237};
  for (const int x : {32, 72}) {
    for (int h = -11; h <= 278; ++h) {
      const bool isMajor = major.contains(h);
      const bool isTick = isMajor || minor.contains(h);
      ASSERT_EQ(Pixel(x - 1, b - h), kBlack) << x << " height " << h;
      for (int dx = 0; dx < 2; ++dx) {
        ASSERT_EQ(Pixel(x + dx, b - h), isMajor ? kWhite : kBlack) << x + dx << " height " << h;
      }
      for (int dx = 2; dx < 6; ++dx) {
        ASSERT_EQ(Pixel(x + dx, b - h), isTick ? kWhite : kBlack) << x + dx << " height " << h;
      }
      ASSERT_EQ(Pixel(x + 6, b - h), kBlack) << x + 6 << " height " << h;
    }
  }
}

TEST_F(FaceTest, PaintSetsTheBoxesClearsTheMarkersAndBuildsTheScaleTable) {
  ShowAndSettle();
  EXPECT_EQ(boxCal_, "-18");
  EXPECT_EQ(boxDecay_, "3");
  EXPECT_EQ(state_.Table[3277], 255);
  EXPECT_EQ(state_.Table[1293], 182);

  // Text typed into the open dialog but not confirmed goes back to the stored text.
  boxCal_ = "-6";
  state_.HeldL = 120;
  state_.HeldR = 40;
  state_.HoldL = 30;
  Repaint();
  EXPECT_EQ(boxCal_, "-18");
  EXPECT_EQ(state_.HeldL, 0);
  EXPECT_EQ(state_.HeldR, 0);
  EXPECT_EQ(state_.HoldL, 30) << "the countdown is the cycle's";
}

TEST_F(FaceTest, ScaleLabelsFollowTheScaleChoiceAndFaceTheirTicks) {
  struct Row {
    vcl::TLabel MeterDisplay::*label;
    const char* db;
    const char* marks;
    int tick;
  };
  const Row rows[] = {
      {&MeterDisplay::Label4, "-24", "  1", 36},   {&MeterDisplay::Label5, "-20", "  2", 73},
      {&MeterDisplay::Label6, "-16", "  3", 109},  {&MeterDisplay::Label7, "-12", "  4", 146},
      {&MeterDisplay::Label8, " -8", "  5", 182},  {&MeterDisplay::Label9, " -4", "  6", 219},
      {&MeterDisplay::Label10, "  0", "  7", 255}, {&MeterDisplay::Label12, " dB", "", 1},
  };
  ShowAndSettle();
  for (const Row& row : rows) {
    const vcl::TLabel& label = Display().*row.label;
    EXPECT_EQ(label.Caption(), row.db);
    // The label's middle within one pixel of its tick; the unit label sits at the lowest.
    const double middle = label.Top() + label.Height() / 2.0;
    EXPECT_NEAR(middle, Baseline() - row.tick, row.tick == 1 ? 2.0 : 1.0) << row.db;
  }
  EXPECT_EQ(Display().Label4.Left(), 11);
  EXPECT_EQ(Display().Label10.Left(), 10);
  EXPECT_EQ(Display().Label12.Left(), 13);

  // The dialog's "OK" relabels through SetScaleLabels; a paint does the same.
  dbScale_ = false;
  Display().SetScaleLabels();
  for (const Row& row : rows) EXPECT_EQ((Display().*row.label).Caption(), row.marks);
  dbScale_ = true;
  Repaint();
  for (const Row& row : rows) EXPECT_EQ((Display().*row.label).Caption(), row.db);
}

TEST_F(FaceTest, ControlsUseTheirDesignedFacesColoursAndPlaces) {
  ShowAndSettle();
  const vcl_test::ShownFont scale = vcl_test::FontShown(Display().Label7);
  EXPECT_TRUE(vcl_test::IsArialOrItsTwin(scale.family)) << scale.family;
  EXPECT_EQ(scale.pixelSize, 11);
  const vcl_test::ShownFont reading = vcl_test::FontShown(Display().ReadingL);
  EXPECT_TRUE(vcl_test::IsArialOrItsTwin(reading.family)) << reading.family;
  EXPECT_EQ(reading.pixelSize, 16);
  EXPECT_TRUE(reading.bold);

  EXPECT_EQ(Display().over.Text(), "  over");
  EXPECT_TRUE(Display().over.ReadOnly());
  EXPECT_FALSE(Display().over.Enabled());
  EXPECT_EQ(Display().over.Color(), 0x000046u) << "the lamp before its first change";
  EXPECT_EQ(Display().ReadingL.Caption(), "");
  EXPECT_EQ(Display().Label4.Color(), vcl::clBlack);
  EXPECT_EQ(Display().Label4.Font()->Color(), vcl::clWhite);
  EXPECT_EQ(Display().Hold.Caption(), "Hold");
  EXPECT_FALSE(Display().Hold.Down());

  struct Place {
    const vcl::TControl* control;
    int left, top, width, height;
  };
  const Place places[] = {{&Display().over, 39, 9, 42, 22},
                          {&Display().ReadingL, 4, 334, 52, 26},
                          {&Display().ReadingR, 64, 334, 52, 26},
                          {&Display().Hold, 40, 365, 41, 18}};
  for (const Place& p : places) {
    EXPECT_EQ(p.control->Left(), p.left);
    EXPECT_EQ(p.control->Top(), p.top);
    EXPECT_EQ(p.control->Width(), p.width);
    EXPECT_EQ(p.control->Height(), p.height);
  }

  // A screen reader can read the meter without seeing it.
  EXPECT_EQ(Spoken(Display().ReadingL, Said::Name), "Left level");
  EXPECT_EQ(Spoken(Display().ReadingR, Said::Name), "Right level");
  EXPECT_EQ(Spoken(Display().over, Said::Name), "Overload lamp");
  EXPECT_EQ(Spoken(Display().over, Said::Value), "No overload");
  EXPECT_EQ(Spoken(Display().Hold, Said::Name), "Hold readouts");
}

TEST_F(FaceTest, EveryPaintReappliesTheStayOnTopSetting) {
  ShowAndSettle();
  for (const bool onTop : {false, true, false}) {
    onTop_ = onTop;
    Repaint();
    EXPECT_EQ(vcl_test::StaysOnTop(Form()), onTop);
  }
}

TEST_F(FaceTest, SettingWhatAControlAlreadyShowsRedrawsNothing) {
  ShowAndSettle();
  Display().ShowReadings(-12.34, 0.0);
  Display().LampOff();
  vcl_test::Wait(80);
  const int paintsBefore = paints_;

  const struct {
    const char* what;
    const vcl::TControl* control;
    std::function<void()> setSame;
  } cases[] = {
      {"scale labels", &Display().Label9, [&] { Display().SetScaleLabels(); }},
      {"readouts", &Display().ReadingL, [&] { Display().ShowReadings(-12.34, 0.04); }},
      {"lamp off", &Display().over, [&] { Display().LampOff(); }},
  };
  for (const auto& c : cases) {
    PaintRecorder paints(*c.control);
    c.setSame();
    vcl_test::Wait(40);
    EXPECT_EQ(paints.Count(), 0) << c.what;
  }
  EXPECT_EQ(paints_, paintsBefore) << "nothing asked the face for a paint";

  // A changed reading does redraw, and is what a screen reader hears.
  PaintRecorder readoutPaints(Display().ReadingL);
  Display().ShowReadings(-3.0, 0.0);
  EXPECT_TRUE(vcl_test::WaitFor([&] { return readoutPaints.Count() > 0; }, 5000));
}

}  // namespace
}  // namespace sonabar::display_test
