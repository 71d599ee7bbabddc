/*
 * Checks ScaleTable, which maps a sample peak to a needle or bar height through a precomputed
 * table. Build must run before lookups give anything but zero; Lookup then turns peak and
 * calibration factor into an index, as IndexFor does, and returns the entry there. The tests cover
 * the unbuilt table, chosen built entries, rejected segments and the rounding and limits of the
 * index.
 */
#include "metering/scale_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace sonabar {
namespace {

struct Entry {
  std::size_t index;
  std::int32_t height;
};

TEST(ScaleTableTest, IsAllZeroUntilBuilt) {
  const ScaleTable table;
  for (std::size_t i = 0; i < ScaleTable::kSize; ++i) ASSERT_EQ(table[i], 0) << "index " << i;
  EXPECT_EQ(table.Lookup(32768, 1.0), 0);
}

TEST(ScaleTableTest, BuildGivesTheAccumulatedEntries) {
  // 1677, 2213 and 2821 differ from a table built by multiplication; 269 is an exact tie.
  const Entry expected[] = {{0, 0},      {1, 0},      {2, 0},      {3, 1},      {100, 18},
                            {205, 36},   {269, 54},   {270, 55},   {333, 73},   {512, 109},
                            {819, 146},  {1000, 160}, {1293, 182}, {1677, 201}, {2061, 219},
                            {2213, 223}, {2517, 232}, {2821, 241}, {3000, 247}, {3125, 250},
                            {3276, 255}, {3277, 255}};
  ScaleTable table;
  table.Build();
  for (const Entry& e : expected) EXPECT_EQ(table[e.index], e.height) << "index " << e.index;
}

TEST(ScaleTableTest, BuildIsMonotoneAndRepeatable) {
  ScaleTable table;
  table.Build();
  // Building over an already filled copy shows whether old entries leak into the new accumulation.
  ScaleTable again = table;
  again.Build();
  for (std::size_t i = 0; i < ScaleTable::kSize; ++i) {
    ASSERT_EQ(again[i], table[i]) << "index " << i;
    if (i > 0) {
      ASSERT_GE(table[i], table[i - 1]) << "index " << i;
    }
  }
}

TEST(ScaleTableTest, FillScaleSegmentIgnoresRangesOutsideTheTable) {
  ScaleTable table;
  table.FillScaleSegment(-1, 10, 0, 100);
  table.FillScaleSegment(10, 10, 0, 100);
  table.FillScaleSegment(20, 10, 0, 100);
  // A range that ends too far is refused whole, not clipped: the entries from 3000 on stay zero as
  // well.
  table.FillScaleSegment(3000, 3278, 0, 100);
  for (std::size_t i = 0; i < ScaleTable::kSize; ++i) ASSERT_EQ(table[i], 0) << "index " << i;
}

TEST(ScaleTableTest, LookupRoundsHalfToEvenAndCapsTheIndex) {
  struct Case {
    std::int32_t peak;
    double calFactor;
    int index;
    std::int32_t height;
  };
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  // The index is peak / calFactor, rounded and capped at 3277: 4125 / 1.2589 is about 3276.6, so
  // 3277. NaN and negative quotients give index 0, while 32768 / 0.0 is infinite and takes the
  // cap.
  const Case cases[] = {
      {32768, 10.0, 3277, 255},  // 3276.8
      {32767, 10.0, 3277, 255},
      {25, 10.0, 2, 0},  // 2.5: tie to even
      {35, 10.0, 4, 1},  // 3.5: tie to even
      {0, 10.0, 0, 0},
      {32768, 1.0, 3277, 255},  // capped
      {205, 1.0, 205, 36},
      {4125, 1.2589254117941673, 3277, 255},  // 18 dB below full scale at -18 dB calibration
      {32768, kInf, 0, 0},                    // an overflowing calibration
      {32768, 0.0, 3277, 255},                // never produced by the cycle, still in range
      {0, 0.0, 0, 0},                         // 0/0 is NaN
      {32768, kNaN, 0, 0},
      {-5, 1.0, 0, 0},
  };
  ScaleTable table;
  table.Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "peak " << c.peak << " factor " << c.calFactor);
    EXPECT_EQ(ScaleTable::IndexFor(c.peak, c.calFactor), c.index);
    EXPECT_EQ(table.Lookup(c.peak, c.calFactor), c.height);
  }
}

}  // namespace
}  // namespace sonabar
