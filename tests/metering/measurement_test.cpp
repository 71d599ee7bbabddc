/*
 * Pins down, with exact figures, the arithmetic that turns a sample peak into what the meter
 * shows: the calibration factor, the level in decibels, the bar's movement, the overload lamp and
 * the held peak marker. The lamp and the marker count cycles in integers that the caller owns and
 * passes by reference. A test therefore plays a run of cycles by calling again with the same
 * variables, and plays a reset click by writing to one of them.
 */
#include "metering/measurement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace sonabar {
namespace {

constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// The figures fit 10^((calibration + 20) / 20), held at 1 from -20 dB down: -18 gives 10^0.1 =
// 1.2589 and 20 gives 10^2 = 100. NaN also gives 1, while 7000 would need 10^351, beyond a double,
// and comes out as infinity.
TEST(CalFactorTest, FollowsTheCalibrationAboveMinusTwentyDb) {
  EXPECT_EQ(CalFactorFor(0.0), 10.0);
  EXPECT_EQ(CalFactorFor(-20.0), 1.0);
  EXPECT_NEAR(CalFactorFor(-18.0), 1.2589254, 1e-7);
  EXPECT_EQ(CalFactorFor(-26.0), 1.0);
  EXPECT_EQ(CalFactorFor(-1e308), 1.0);
  EXPECT_NEAR(CalFactorFor(20.0), 100.0, 1e-12);
  EXPECT_EQ(CalFactorFor(7000.0), std::numeric_limits<double>::infinity());
  EXPECT_EQ(CalFactorFor(std::numeric_limits<double>::quiet_NaN()), 1.0);
}

// The figures fit 20 * log10(peak / 32768) - calibration. Full scale is the size of the lowest
// 16-bit sample, so the highest one, 32767, falls just short of 0 dB.
TEST(LevelTest, IsDecibelsBelowFullScaleMinusCalibration) {
  EXPECT_EQ(LevelFor(32768, 0.0), 0.0);
  EXPECT_EQ(LevelFor(32768, -18.0), 18.0);
  EXPECT_NEAR(LevelFor(16384, 0.0), -6.0206, 1e-4);
  EXPECT_NEAR(LevelFor(16384, 3.0), -9.0206, 1e-4);
  EXPECT_NEAR(LevelFor(32767, 0.0), -0.000265, 1e-6);
  EXPECT_EQ(LevelFor(0, -18.0), -std::numeric_limits<double>::infinity());
}

TEST(MoveBarTest, RisesAtOnceFallsByDecayAndStaysInRange) {
  struct Case {
    std::int32_t bar, target, decay, moved;
  };
  // Results stay within 1 to 255 whatever the decay. With kInt32Min the plain difference would be
  // 255 + 2147483648, which int32 cannot hold, and the bar must still end at 255.
  const Case cases[] = {
      {100, 0, 2, 98},
      {2, 0, 2, 1},
      {2, 0, 5, 1},
      {50, 200, 2, 200},  // rises at once
      {0, 0, 2, 1},       // first cycle before any paint
      {100, 0, 0, 100},   // zero decay stands
      {100, 0, -5, 105},  // negative decay climbs
      {253, 0, -5, 255},
      {200, 100, 150, 50},       // may fall past its target
      {255, 0, kInt32Min, 255},  // bar minus decay would leave int32
      {2, 0, kInt32Max, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MoveBar(c.bar, c.target, c.decay), c.moved)
        << c.bar << " towards " << c.target << " by " << c.decay;
  }
}

TEST(MoveBarTest, FallsStepByStepToTheFloor) {
  std::int32_t bar = 100;
  for (std::int32_t expected = 98; expected >= 2; expected -= 2) {
    // Each step starts from the result before it, so the ASSERT below stops at the first wrong
    // one.
    bar = MoveBar(bar, 0, 2);
    ASSERT_EQ(bar, expected);
  }
  // 2 - 2 would be 0, but the floor is 1, and a bar already there stays.
  EXPECT_EQ(MoveBar(bar, 0, 2), 1);
  EXPECT_EQ(MoveBar(1, 0, 2), 1);
}

TEST(OverloadTest, NeedsAPeakAboveTheThreshold) {
  struct Case {
    std::int32_t left, right;
    LampChange change;
  };
  // A peak equal to the threshold, 29184, is no overload; one more in either channel is. The first
  // case gives kOff rather than kNone because overHold starts at 0, with no countdown left to wait
  // for.
  const Case cases[] = {{29184, 29184, LampChange::kOff},
                        {29185, 0, LampChange::kOn},
                        {0, 29185, LampChange::kOn},
                        {32768, 32768, LampChange::kOn}};
  for (const Case& c : cases) {
    std::int32_t overHold = 0;
    EXPECT_EQ(DecideOverload(c.left, c.right, false, overHold), c.change)
        << c.left << " " << c.right;
  }
}

TEST(OverloadTest, WithoutPeakHoldTheLampGoesOutInTheTenthQuietCycle) {
  std::int32_t overHold = 0;
  ASSERT_EQ(DecideOverload(32768, 0, false, overHold), LampChange::kOn);
  EXPECT_EQ(overHold, 10);
  for (int cycle = 1; cycle <= 9; ++cycle) {
    EXPECT_EQ(DecideOverload(0, 0, false, overHold), LampChange::kNone) << cycle;
  }
  // Off in the tenth, and asked again in every quiet cycle after it.
  for (int cycle = 10; cycle <= 13; ++cycle) {
    EXPECT_EQ(DecideOverload(0, 0, false, overHold), LampChange::kOff) << cycle;
  }
  EXPECT_EQ(overHold, 0);
  // A new overload in the middle of a countdown restarts it.
  DecideOverload(32768, 0, false, overHold);
  // Takes one off the count, so that the 10 checked below can only come from the second overload
  // setting it again.
  DecideOverload(0, 0, false, overHold);
  DecideOverload(32768, 0, false, overHold);
  EXPECT_EQ(overHold, 10);
}

TEST(OverloadTest, WithPeakHoldTheLampStaysLit) {
  std::int32_t overHold = 0;
  EXPECT_EQ(DecideOverload(0, 0, true, overHold), LampChange::kNone);
  ASSERT_EQ(DecideOverload(0, 32768, true, overHold), LampChange::kOn);
  for (int cycle = 0; cycle < 200; ++cycle) {
    ASSERT_EQ(DecideOverload(0, 0, true, overHold), LampChange::kNone);
  }
  // The countdown stands still under peak hold, so 200 quiet cycles leave it full.
  EXPECT_EQ(overHold, 10);
}

// Marker heights drawn over a run of bar heights, 0 where none is drawn.
std::vector<std::int32_t> Markers(const std::vector<std::int32_t>& bars, bool peakHold,
                                  std::int32_t& held, std::int32_t& hold, int* newPeaks = nullptr) {
  // held and hold carry over from one call to the next, so a test can run some cycles, change hold
  // and go on. newPeaks is added to, not set: the caller starts it at 0.
  std::vector<std::int32_t> drawn;
  for (std::int32_t bar : bars) {
    const PeakHoldStep step = AdvancePeakHold(bar, peakHold, held, hold);
    drawn.push_back(step.drawMarker ? step.markerHeight : 0);
    if (newPeaks != nullptr && step.newPeak) ++*newPeaks;
  }
  return drawn;
}

TEST(PeakHoldTest, WithoutPeakHoldAMarkerLastsSeventyFiveCycles) {
  std::int32_t held = 0;
  std::int32_t hold = 0;
  std::vector<std::int32_t> bars(1, 200);
  bars.resize(200, 10);
  int newPeaks = 0;
  const std::vector<std::int32_t> drawn = Markers(bars, false, held, hold, &newPeaks);
  // Cycle 0 sets the hold to 75 and uses one up at once, so it reaches 0 at the end of cycle 74.
  for (std::size_t i = 0; i < 75; ++i) ASSERT_EQ(drawn[i], 200) << i;
  // Dropped after 75 cycles and at once replaced by the current bar.
  for (std::size_t i = 75; i < 150; ++i) ASSERT_EQ(drawn[i], 10) << i;
  EXPECT_EQ(drawn[150], 10);
  EXPECT_EQ(newPeaks, 3);  // cycles 0, 75 and 150
}

TEST(PeakHoldTest, AHigherBarRestartsTheHold) {
  std::int32_t held = 0;
  std::int32_t hold = 0;
  const std::vector<std::int32_t> drawn = Markers({100, 50, 150, 120, 150}, false, held, hold);
  EXPECT_EQ(drawn, (std::vector<std::int32_t>{100, 100, 150, 150, 150}));
  // The 150 in cycle 2 sets 75, and cycles 2, 3 and 4 take one off each. The second 150 only
  // equals the held peak and does not restart the hold, which would have left 74.
  EXPECT_EQ(hold, 72);
}

TEST(PeakHoldTest, WithPeakHoldAMarkerStaysUntilResetOrOutdone) {
  std::int32_t held = 0;
  std::int32_t hold = 0;
  std::vector<std::int32_t> bars(1, 200);
  bars.resize(500, 10);
  const std::vector<std::int32_t> drawn = Markers(bars, true, held, hold);
  for (std::size_t i = 0; i < drawn.size(); ++i) ASSERT_EQ(drawn[i], 200) << i;
  EXPECT_EQ(hold, 75);

  EXPECT_EQ(Markers({220}, true, held, hold), std::vector<std::int32_t>{220});

  // Under peak hold a full hold of 75 is not counted down, but a hold of 1 is: the marker is drawn
  // once more at 220, then gives way to the bar.
  hold = 1;  // the reset click
  EXPECT_EQ(Markers({10, 10, 10}, true, held, hold), (std::vector<std::int32_t>{220, 10, 10}));
  EXPECT_EQ(held, 10);
  EXPECT_EQ(hold, 75);
}

TEST(PeakHoldTest, AResetClickIsOvertakenByARisingBar) {
  // The higher bar wins over the hold about to run out: 180 replaces 150 and sets the hold back to
  // 75, so the reset is lost and the marker stands at 180 over the next bar of 100.
  std::int32_t held = 150;
  std::int32_t hold = 1;
  EXPECT_EQ(Markers({180, 100}, true, held, hold), (std::vector<std::int32_t>{180, 180}));
  EXPECT_EQ(hold, 75);
}

}  // namespace
}  // namespace sonabar
