#include "metering/ppm_ballistics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sonabar {

namespace {

constexpr double kSampleRate = 44100.0;

double RiseFactor(double seconds) { return 1.0 - std::exp(-1.0 / (seconds * kSampleRate)); }

double FallFactor(double dbPerSecond) { return std::pow(10.0, -dbPerSecond / 20.0 / kSampleRate); }

double SampleAt(const std::uint8_t* bytes) {
  return std::abs(static_cast<double>(
      static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)))));
}

}  // namespace

PpmTimes TimesOf(PpmType type) {
  switch (type) {
    case PpmType::kTypeI:
      return {0.00102048, 0.0133442, 20.0 / 1.7};
    case PpmType::kTypeII:
      break;
  }
  return {0.00177411, 0.0315301, 24.0 / 2.8};
}

PpmBallistics::PpmBallistics(PpmType type) {
  const PpmTimes times = TimesOf(type);
  firstRise_ = RiseFactor(times.firstRiseSeconds);
  secondRise_ = RiseFactor(times.secondRiseSeconds);
  fall_ = FallFactor(times.fallDbPerSecond);
  // Each stage settles a little below what feeds it, where its charging near the tops of the
  // wave matches its fall in between: a steady 1 kHz tone is played to the needle once, and
  // its reading scaled to the tone's peak, so the meters agree on steady tones.
  Needle needle;
  double settled = 0.0;
  constexpr int kSettle = 20000;
  constexpr int kLook = 441;
  for (int i = 0; i < kSettle + kLook; ++i) {
    const double tone = std::abs(std::sin(2.0 * std::numbers::pi * 1000.0 * i / kSampleRate));
    const double reading = Step(needle, tone);
    if (i >= kSettle) settled = std::max(settled, reading);
  }
  scale_ = 1.0 / settled;
}

double PpmBallistics::Step(Needle& needle, double sample) const {
  needle.first = sample > needle.first ? needle.first + (sample - needle.first) * firstRise_
                                       : needle.first * fall_;
  needle.second = needle.first > needle.second
                      ? needle.second + (needle.first - needle.second) * secondRise_
                      : needle.second * fall_;
  return needle.second;
}

ChannelLevels PpmBallistics::Scan(std::span<const std::uint8_t, kBufferBytes> buffer) {
  ChannelLevels highest;
  for (std::size_t i = 0; i < kFramesPerBuffer; ++i) {
    const std::uint8_t* frame = buffer.data() + i * kBytesPerFrame;
    highest.left = std::max(highest.left, Step(left_, SampleAt(frame)));
    highest.right = std::max(highest.right, Step(right_, SampleAt(frame + 2)));
  }
  highest.left *= scale_;
  highest.right *= scale_;
  return highest;
}

void PpmBallistics::Reset() {
  left_ = {};
  right_ = {};
}

}  // namespace sonabar
