#include "metering/scale_table.h"

#include <cmath>

namespace sonabar {

namespace {

struct Segment {
  std::int32_t i0, i1, h0, h1;
};

// Index 3277 is the top mark; the heights are those of the seven labelled marks.
constexpr std::array<Segment, 7> kSegments{{
    {0, 205, 0, 36},
    {205, 333, 36, 73},
    {333, 512, 73, 109},
    {512, 819, 109, 146},
    {819, 1293, 146, 182},
    {1293, 2061, 182, 219},
    {2061, 3277, 219, 255},
}};

}  // namespace

void ScaleTable::FillScaleSegment(std::int32_t i0, std::int32_t i1, std::int32_t h0,
                                  std::int32_t h1) {
  if (i0 < 0 || i1 <= i0 || i1 > kLastIndex) return;
  const double step =
      static_cast<double>(std::int64_t{h1} - h0) / static_cast<double>(std::int64_t{i1} - i0);
  double acc = h0;
  for (std::int32_t i = i0; i <= i1; ++i) {
    // nearbyint under the default rounding mode rounds ties to even.
    entries_[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(std::nearbyint(acc));
    acc += step;
  }
}

void ScaleTable::Build() {
  for (const Segment& s : kSegments) FillScaleSegment(s.i0, s.i1, s.h0, s.h1);
}

int ScaleTable::IndexFor(double peak, double calFactor) {
  const double index = std::nearbyint(peak / calFactor);
  // Written so that NaN fails the first test: it never reaches the integer conversion.
  if (!(index >= 0.0)) return 0;
  if (index > kLastIndex) return kLastIndex;
  return static_cast<int>(index);
}

std::int32_t ScaleTable::Lookup(double peak, double calFactor) const {
  return entries_[static_cast<std::size_t>(IndexFor(peak, calFactor))];
}

}  // namespace sonabar
