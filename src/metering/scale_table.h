// Maps a scaled peak amplitude to a bar height: piecewise linear over seven segments whose
// breakpoints are the seven labelled scale marks, about 4 dB apart.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace sonabar {

class ScaleTable {
 public:
  static constexpr int kSize = 3278;
  static constexpr int kLastIndex = kSize - 1;

  // Fills entries i0..i1 inclusive with the line from h0 at i0 to h1 at i1. The step is computed
  // once and accumulated by repeated addition, each entry rounded half to even; the table's
  // exact contents depend on that. A range outside 0 <= i0 < i1 <= 3277 writes nothing.
  void FillScaleSegment(std::int32_t i0, std::int32_t i1, std::int32_t h0, std::int32_t h1);

  // The seven segments, in order. Every build gives the same contents.
  void Build();

  // Bar height for a channel peak divided by the calibration factor: index rounded half to even,
  // capped at the last entry. An overflowing (infinite) factor gives index 0, and so does a NaN
  // quotient, so no factor can index outside the table.
  // `peak` in sample units, whole or (a true peak, a needle) between them.
  std::int32_t Lookup(double peak, double calFactor) const;
  static int IndexFor(double peak, double calFactor);

  std::int32_t operator[](std::size_t index) const { return entries_[index]; }

 private:
  std::array<std::int32_t, kSize> entries_{};  // zeros until the first build
};

}  // namespace sonabar
