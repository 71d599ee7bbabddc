#include "metering/true_peak.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sonabar {

// Made by scripts/true-peak-filter.py: for each point k/4 of the way from one sample to the
// next, the twelve taps around it (five before, seven from it on) that best give a delay of
// k/4 sample, in the least-squares sense, over 0 to 17 kHz.
const std::array<std::array<float, kTruePeakTaps>, kTruePeakPhases - 1> kTruePeakFilter = {{
    {-0.0048165912f, 0.0144178523f, -0.0332308783f, 0.0699320723f, -0.1590580993f, 0.8907138185f,
     0.2973628316f, -0.1141469479f, 0.0576792834f, -0.0291427838f, 0.0131147724f, -0.0045023745f},
    {-0.0065542827f, 0.0193431754f, -0.0437307440f, 0.0890272198f, -0.1871748895f, 0.6279090916f,
     0.6279090916f, -0.1871748895f, 0.0890272198f, -0.0437307440f, 0.0193431754f, -0.0065542827f},
    {-0.0045023745f, 0.0131147724f, -0.0291427838f, 0.0576792834f, -0.1141469479f, 0.2973628316f,
     0.8907138185f, -0.1590580993f, 0.0699320723f, -0.0332308783f, 0.0144178523f, -0.0048165912f},
}};

namespace {

// The sample each point follows, counted in the carried samples and this buffer's.
constexpr std::size_t kFirstPoint = 5;
constexpr std::size_t kTapsBefore = 5;

std::int16_t SampleAt(const std::uint8_t* frame) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(frame[0] | (frame[1] << 8)));
}

}  // namespace

float TruePeakScanner::ChannelPeak(const std::array<float, kSpan>& samples) {
  constexpr std::size_t kPoints = kFramesPerBuffer;
  float peak = 0.0f;
  // The samples themselves, then each phase of points between them: one tap at a time over
  // all points, so every loop runs over a plain row of floats and vectorises.
  for (std::size_t p = 0; p < kPoints; ++p) {
    peak = std::max(peak, std::abs(samples[kFirstPoint + p]));
  }
  std::array<float, kPoints> points;
  for (const auto& taps : kTruePeakFilter) {
    points.fill(0.0f);
    for (std::size_t t = 0; t < taps.size(); ++t) {
      const float tap = taps[t];
      const float* from = samples.data() + kFirstPoint - kTapsBefore + t;
      for (std::size_t p = 0; p < kPoints; ++p) points[p] += tap * from[p];
    }
    for (std::size_t p = 0; p < kPoints; ++p) peak = std::max(peak, std::abs(points[p]));
  }
  return peak;
}

ChannelLevels TruePeakScanner::Scan(std::span<const std::uint8_t, kBufferBytes> buffer) {
  // The last samples of the buffer before stay, ahead of this buffer's.
  std::memmove(left_.data(), left_.data() + kFramesPerBuffer, kCarried * sizeof(float));
  std::memmove(right_.data(), right_.data() + kFramesPerBuffer, kCarried * sizeof(float));
  for (std::size_t i = 0; i < kFramesPerBuffer; ++i) {
    const std::uint8_t* frame = buffer.data() + i * kBytesPerFrame;
    left_[kCarried + i] = SampleAt(frame);
    right_[kCarried + i] = SampleAt(frame + 2);
  }
  return {ChannelPeak(left_), ChannelPeak(right_)};
}

void TruePeakScanner::Reset() {
  left_.fill(0.0f);
  right_.fill(0.0f);
}

}  // namespace sonabar
