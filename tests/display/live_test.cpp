// The live meter over the face: bar zones and their edges, marker lines, readouts, the lamp,
// the Hold button and the reset click, and a repaint blacking out the bars until the next
// buffer. The last test runs the real metering cycle on buffers of known contents.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "display_fixture.h"
#include "metering/meter_constants.h"
#include "metering/metering_cycle.h"

namespace sonabar::display_test {
namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr TColor kBarColour = 0x40FF00;
constexpr TColor kDim = kBarColour & 0x292929;
constexpr TColor kMarker = 0x3EFFFF;

using LiveTest = DisplayTest;
using vcl_test::Click;
using vcl_test::Mouse;
using vcl_test::Said;
using vcl_test::Spoken;

struct BarCase {
  bool amber;
  int height;
};

class BarTest : public DisplayTest, public ::testing::WithParamInterface<BarCase> {};

// The colour the row of height k must show for a bar of height h: each zone lit up to the
// bar, unlit above it.
TColor ExpectedRow(int k, int h, bool amber) {
  const int yellowFrom = amber ? 146 : 219;
  const bool lit = k <= h;
  if (k <= yellowFrom) return lit ? kBarColour : kDim;
  if (k <= 219) return lit ? 0x02D8FD : 0x002929;
  return lit ? vcl::clRed : 0x000029;
}

TEST_P(BarTest, EachZoneIsLitUpToTheBarAndUnlitAbove) {
  const auto [amber, height] = GetParam();
  amber_ = amber;
  ShowAndSettle();
  const int b = Baseline();
  Display().DrawBar(height, 44, kBarColour, kDim);

  for (int k = 1; k <= 256; ++k) {
    const std::uint32_t expected = Rgb(ExpectedRow(k, height, amber));
    ASSERT_EQ(Pixel(44, b - k), expected) << "height " << k;
    ASSERT_EQ(Pixel(63, b - k), expected) << "height " << k;
    ASSERT_EQ(Pixel(43, b - k), kBlack) << "left of the column, height " << k;
    ASSERT_EQ(Pixel(64, b - k), kBlack) << "right of the column, height " << k;
  }
  EXPECT_EQ(Pixel(50, b), kBlack) << "height 0 stays the panel's";
  EXPECT_EQ(Pixel(50, b - 257), kBlack) << "above the column";
}

INSTANTIATE_TEST_SUITE_P(
    AmberOnAndOff, BarTest,
    ::testing::Values(BarCase{true, 1}, BarCase{true, 146}, BarCase{true, 200}, BarCase{true, 219},
                      BarCase{true, 255}, BarCase{false, 1}, BarCase{false, 146},
                      BarCase{false, 200}, BarCase{false, 219}, BarCase{false, 255}),
    [](const ::testing::TestParamInfo<BarCase>& named) {
      return (named.param.amber ? "Amber" : "NoAmber") + std::to_string(named.param.height);
    });

// The edges the description names, written out rather than derived.
TEST_F(LiveTest, ZoneEdgesAsDescribed) {
  const struct {
    bool amber;
    int height;
    int row;
    TColor colour;
  } cases[] = {
      {true, 146, 146, kBarColour},  // the whole green zone, no yellow
      {true, 146, 147, 0x002929},
      {true, 219, 219, 0x02D8FD},  // green and yellow in full, no red
      {true, 219, 220, 0x000029},
      {true, 255, 255, vcl::clRed},
      {true, 255, 256, 0x000029},  // one unlit row at the top
      {false, 200, 200, kBarColour},
      {false, 200, 201, kDim},  // no yellow without amber
      {false, 200, 219, kDim},
      {false, 200, 220, 0x000029},
  };
  ShowAndSettle();
  for (const auto& c : cases) {
    amber_ = c.amber;
    Display().DrawBar(c.height, 84, kBarColour, kDim);
    EXPECT_EQ(Pixel(90, Baseline() - c.row), Rgb(c.colour))
        << "amber " << c.amber << " bar " << c.height << " row " << c.row;
  }
}

TEST_F(LiveTest, MarkerCoversExactlyTheBarsColumnsAndARepaintBlacksOutTheBars) {
  ShowAndSettle();
  const int b = Baseline();
  // As the cycle draws: both bars, then the marker lines.
  Display().DrawBars(120, 80);
  Display().DrawMarker(Channel::kLeft, 150);
  Display().DrawMarker(Channel::kRight, 150);

  for (const int x : {44, 63, 84, 103}) EXPECT_EQ(Pixel(x, b - 150), Rgb(kMarker)) << x;
  for (const int x : {43, 64, 83, 104}) EXPECT_EQ(Pixel(x, b - 150), kBlack) << x;

  // The next buffer's bar paints over the marker it no longer draws.
  Display().DrawBar(120, 44, kBarColour, kDim);
  EXPECT_EQ(Pixel(50, b - 150), Rgb(0x002929));

  // Uncovered by another window, the meter shows its last picture: no paint runs, so the bars
  // stay and the dialog's boxes keep whatever was typed into them.
  const int paintsBefore = paints_;
  const int boxWritesBefore = boxWrites_;
  vcl_test::RepaintAsUncovered(Form());
  EXPECT_EQ(paints_, paintsBefore);
  EXPECT_EQ(boxWrites_, boxWritesBefore);
  EXPECT_EQ(Pixel(50, b - 100), Rgb(kBarColour));

  Repaint();
  for (const int x : {44, 63, 84, 103}) {
    EXPECT_EQ(Pixel(x, b - 100), kBlack) << x;
    EXPECT_EQ(Pixel(x, b - 150), kBlack) << x;
  }
}

// A steady tone draws the same bars on every buffer: nothing reaches the screen again.
TEST_F(LiveTest, ABarDrawnAgainUnchangedPushesNothingToTheScreen) {
  ShowAndSettle();
  Display().DrawBar(180, 44, kBarColour, kDim);
  vcl_test::Wait(50);
  vcl_test::PaintRecorder paints(Form());
  Display().DrawBar(180, 44, kBarColour, kDim);
  vcl_test::Wait(50);
  EXPECT_EQ(paints.Count(), 0);
  Display().DrawBar(181, 44, kBarColour, kDim);
  EXPECT_TRUE(vcl_test::WaitFor([&] { return paints.Count() > 0; }, 5000));
  EXPECT_EQ(Pixel(50, Baseline() - 181), Rgb(0x02D8FD));
}

TEST_F(LiveTest, ReadoutsAreRightAlignedInSixCharactersAndSpoken) {
  ShowAndSettle();
  const double silence = -std::numeric_limits<double>::infinity();
  const struct {
    double level;
    const char* shown;
    const char* spoken;
  } cases[] = {
      {-12.34, " -12.3", "-12.3 dB"},   {0.0, "   0.0", "0.0 dB"},   {3.0, "   3.0", "3.0 dB"},
      {-100.04, "-100.0", "-100.0 dB"}, {-0.04, "   0.0", "0.0 dB"}, {silence, "  -inf", "silence"},
  };
  for (const auto& c : cases) {
    Display().ShowReadings(c.level, -6.0);
    EXPECT_EQ(Display().ReadingL.Caption(), c.shown) << c.level;
    EXPECT_EQ(Display().ReadingR.Caption(), "  -6.0");
    EXPECT_EQ(Spoken(Display().ReadingL, Said::Value), c.spoken);
  }
}

TEST_F(LiveTest, LampHoldButtonAndTheResetClick) {
  ShowAndSettle();
  const auto lampSpoken = [&] { return Spoken(Display().over, Said::Value); };
  Display().LampOn();
  EXPECT_EQ(Display().over.Color(), 0x0000FFu) << "lamp on: clRed";
  EXPECT_TRUE(Display().over.Enabled());
  EXPECT_EQ(lampSpoken(), "Overload");

  // A click on the face, away from every control.
  state_.HoldL = 40;
  state_.HoldR = 0;
  Click(Form(), Mouse::Left, 110, 200);
  EXPECT_EQ(Display().over.Color(), 0x000029u) << "lamp off";
  EXPECT_FALSE(Display().over.Enabled());
  EXPECT_EQ(lampSpoken(), "No overload");
  EXPECT_EQ(state_.HoldL, 1);
  EXPECT_EQ(state_.HoldR, 1);

  // Hold toggles on each click and is read by the cycle; it takes the click from the form.
  state_.HoldL = 7;
  Click(Display().Hold);
  EXPECT_TRUE(Display().HoldDown());
  Click(Display().Hold);
  EXPECT_FALSE(Display().HoldDown());
  EXPECT_EQ(state_.HoldL, 7);
}

// Hold looks like a button when the pointer is nowhere near it: a raised edge around its
// caption while up, and a different, pressed look while down.
TEST_F(LiveTest, HoldLooksLikeAButtonUpAndPressedDown) {
  ShowAndSettle();
  const vcl_test::Picture up = vcl_test::PictureOf(Display().Hold);
  // Beside the caption, inside where an edge would be.
  const std::uint32_t face = up.Pixel(3, up.height / 2);
  int edge = 0;
  for (int x = 0; x < up.width; ++x) {
    if (up.Pixel(x, 0) != face) ++edge;
    if (up.Pixel(x, up.height - 1) != face) ++edge;
  }
  EXPECT_GT(edge, up.width) << "no edge drawn around the button while up";
  Click(Display().Hold);
  // Away from it again, so that only its state can change its look.
  vcl_test::Wait(50);
  EXPECT_NE(vcl_test::PictureOf(Display().Hold), up) << "down looks as up";
  Click(Display().Hold);
}

// The cycle's buffers, one at a time, with contents the test chooses.
class ChosenBuffers final : public CycleBuffers {
 public:
  void Fill(std::int16_t left, std::int16_t right) {
    for (std::size_t i = 0; i < bytes_.size(); i += 4) {
      Put(i, left);
      Put(i + 2, right);
    }
  }
  const std::uint8_t* ReclaimBuffer(std::intptr_t) override { return bytes_.data(); }
  void ReleaseBuffer(std::intptr_t) override {}
  bool Closing() const override { return false; }
  void QueueBuffer() override {}
  void EndCapture() override {}

 private:
  void Put(std::size_t at, std::int16_t sample) {
    const auto raw = static_cast<std::uint16_t>(sample);
    bytes_[at] = static_cast<std::uint8_t>(raw & 0xFF);
    bytes_[at + 1] = static_cast<std::uint8_t>(raw >> 8);
  }
  std::array<std::uint8_t, kBufferBytes> bytes_{};
};

class StoredBoxes final : public CycleBoxes {
 public:
  std::string CalibrationText() override { return "0"; }
  void MarkCalibrationBox(bool) override {}
  void SetHeadroomCaption(const std::string&) override {}
  std::string DecayText() override { return "2"; }
  void MarkDecayBox(bool) override {}
};

TEST_F(LiveTest, WithPeakHoldTheLampAndMarkerStayUntilAClick) {
  ShowAndSettle();
  const int b = Baseline();
  ChosenBuffers buffers;
  StoredBoxes boxes;
  const CycleSettings settings{true, '.'};
  const auto cycle = [&](std::int16_t left, std::int16_t right) {
    buffers.Fill(left, right);
    RunMeteringCycle(0, state_, settings, buffers, boxes, Display());
  };

  cycle(32767, 1000);
  EXPECT_EQ(Display().over.Color(), vcl::clRed);
  for (int i = 0; i < 30; ++i) cycle(1000, 1000);
  EXPECT_EQ(Display().over.Color(), vcl::clRed) << "no countdown with peak hold";
  EXPECT_EQ(Pixel(50, b - 255), Rgb(kMarker)) << "the held peak";
  EXPECT_LT(state_.BarL, 255);

  Click(Form(), Mouse::Left, 110, 200);
  EXPECT_EQ(Display().over.Color(), 0x000029u);
  cycle(1000, 1000);  // draws the held marker once more and drops it
  cycle(1000, 1000);  // a fresh marker at the bar
  EXPECT_EQ(Pixel(50, b - 255), Rgb(0x000029));
  EXPECT_EQ(Pixel(50, b - state_.BarL), Rgb(kMarker));
  EXPECT_EQ(Display().over.Color(), 0x000029u);
}

}  // namespace
}  // namespace sonabar::display_test
