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

namespace {

// Four floats handled as one by the processor (SSE on x86-64, NEON on ARM), through the
// vector types GCC and Clang share: the compilers would not find this layout on their own.
using Float4 = float __attribute__((vector_size(16)));
using Mask4 = std::int32_t __attribute__((vector_size(16)));

Float4 Load(const float* from) {
  Float4 value;
  std::memcpy(&value, from, sizeof value);
  return value;
}

Float4 Magnitude(Float4 value) {
  return reinterpret_cast<Float4>(reinterpret_cast<Mask4>(value) & 0x7FFFFFFF);
}

Float4 Larger(Float4 a, Float4 b) {
  const Mask4 aWins = a > b;
  return reinterpret_cast<Float4>((aWins & reinterpret_cast<Mask4>(a)) |
                                  (~aWins & reinterpret_cast<Mask4>(b)));
}

}  // namespace

float TruePeakScanner::ChannelPeak(const std::array<float, kSpan>& samples) {
  constexpr std::size_t kPoints = kFramesPerBuffer;
  constexpr std::size_t kTaps = kTruePeakTaps;
  const auto& [quarter, half, threeQuarters] = kTruePeakFilter;
  // Eight points at a time, each sample of their windows loaded once for all three phases;
  // six sums apart keep the processor's adders busy rather than each waiting on the last.
  constexpr std::size_t kLanes = 8;
  Float4 most{};
  std::size_t p = 0;
  for (; p + kLanes <= kPoints; p += kLanes) {
    const float* window = samples.data() + kFirstPoint - kTapsBefore + p;
    Float4 a0{}, b0{}, c0{}, a1{}, b1{}, c1{};
    for (std::size_t t = 0; t < kTaps; ++t) {
      const Float4 w0 = Load(window + t);
      const Float4 w1 = Load(window + t + 4);
      a0 += quarter[t] * w0;
      b0 += half[t] * w0;
      c0 += threeQuarters[t] * w0;
      a1 += quarter[t] * w1;
      b1 += half[t] * w1;
      c1 += threeQuarters[t] * w1;
    }
    const float* own = samples.data() + kFirstPoint + p;
    most = Larger(most, Larger(Larger(Magnitude(a0), Magnitude(b0)),
                               Larger(Magnitude(c0), Magnitude(Load(own)))));
    most = Larger(most, Larger(Larger(Magnitude(a1), Magnitude(b1)),
                               Larger(Magnitude(c1), Magnitude(Load(own + 4)))));
  }
  float peak = std::max(std::max(most[0], most[1]), std::max(most[2], most[3]));
  // The points past the last whole eight.
  for (; p < kPoints; ++p) {
    peak = std::max(peak, std::abs(samples[kFirstPoint + p]));
    for (const auto& taps : kTruePeakFilter) {
      float sum = 0.0f;
      for (std::size_t t = 0; t < kTaps; ++t) {
        sum += taps[t] * samples[kFirstPoint - kTapsBefore + p + t];
      }
      peak = std::max(peak, std::abs(sum));
    }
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
