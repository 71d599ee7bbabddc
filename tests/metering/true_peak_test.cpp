#include "metering/true_peak.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "metering/peak_scan.h"
#include "signal_buffers.h"

namespace sonabar {
namespace {

using testing::BufferOf;
using testing::Db;
using testing::Sine;

// The highest reading of the left channel over `buffers` buffers of `signal`, the first one
// (which starts from silence) left out.
double TruePeakOf(const std::function<double(long)>& signal, int buffers = 8) {
  TruePeakScanner scanner;
  double highest = 0.0;
  for (long b = 0; b < buffers; ++b) {
    const ChannelLevels levels = scanner.Scan(BufferOf(signal, b).bytes());
    EXPECT_EQ(levels.left, levels.right);
    if (b > 0) highest = std::max(highest, levels.left);
  }
  return highest;
}

// A sine's amplitude is its true peak, wherever its top falls between samples: read within
// -0.5 and +0.2 dB, as loudness meters must.
TEST(TruePeakTest, SinesReadTheirAmplitudeAtEveryPhase) {
  constexpr double kAmplitude = 16384.0;
  for (const double hz : {1000.0, 5000.0, 10000.0, 11025.0, 15000.0}) {
    for (int eighth = 0; eighth < 8; ++eighth) {
      const double phase = eighth * std::numbers::pi / 8.0;
      const double error = Db(TruePeakOf(Sine(kAmplitude, hz, phase)) / kAmplitude);
      EXPECT_GE(error, -0.5) << hz << " Hz at phase " << eighth << "/8 pi";
      EXPECT_LE(error, 0.2) << hz << " Hz at phase " << eighth << "/8 pi";
    }
  }
}

// A quarter of the rate at 45 degrees: every sample at 0.707 of the top, which lies exactly
// between two of them. The sample peak reads 3 dB low; the true peak reads the top.
TEST(TruePeakTest, AQuarterOfTheRateAt45DegreesReads3DbAboveItsSamples) {
  constexpr double kAmplitude = 20000.0;
  const auto signal = Sine(kAmplitude, testing::kRate / 4.0, std::numbers::pi / 4.0);
  const Peaks samples = ScanPeaks(BufferOf(signal, 3).bytes());
  const double truePeak = TruePeakOf(signal);
  EXPECT_NEAR(Db(truePeak / samples.left), 3.01, 0.05);
  EXPECT_NEAR(Db(truePeak / kAmplitude), 0.0, 0.1);
}

TEST(TruePeakTest, FullScaleSquaresAndClippedSinesReadAboveFullScale) {
  const auto square = [](long n) { return (n / 22) % 2 == 0 ? 32767.0 : -32768.0; };
  const auto clipped = Sine(65536.0, 997.0);  // clipped to full scale when made a sample
  for (const auto& signal : {std::function<double(long)>(square), clipped}) {
    EXPECT_GT(Db(TruePeakOf(signal) / kFullScale), 0.0);
  }
}

// Steady signals have no peak between their samples: read as the sample peak reads them.
TEST(TruePeakTest, DcAndSilenceReadAsTheirSamples) {
  for (const double level : {0.0, 1.0, 16384.0, -32768.0}) {
    EXPECT_EQ(TruePeakOf([level](long) { return level; }), std::abs(level)) << level;
  }
}

// A peak that falls across two buffers is found once, in the buffer after it; Reset forgets
// what came before.
TEST(TruePeakTest, APeakAtABuffersEndCountsWithTheNextAndResetForgetsIt) {
  TruePeakScanner scanner;
  testing::PcmBuffer last;
  last.SetFrame(kFramesPerBuffer - 1, 30000, -30000);
  const ChannelLevels first = scanner.Scan(last.bytes());
  EXPECT_LT(first.left, 30000.0) << "the last sample's own point waits for the next buffer";
  const ChannelLevels next = scanner.Scan(testing::PcmBuffer().bytes());
  EXPECT_GE(next.left, 30000.0);
  EXPECT_GE(next.right, 30000.0);
  scanner.Scan(last.bytes());
  scanner.Reset();
  EXPECT_EQ(scanner.Scan(testing::PcmBuffer().bytes()).left, 0.0);
}

// The filter itself: each point's delay is right, flat to 0.06 dB up to 15 kHz, and never
// more than 1 % above unity gain beyond, where it would read high.
TEST(TruePeakTest, TheInterpolationFilterIsFlatInItsBandAndNeverLoudAboveIt) {
  for (std::size_t k = 0; k < kTruePeakFilter.size(); ++k) {
    const auto& taps = kTruePeakFilter[k];
    for (double hz = 100.0; hz <= 22000.0; hz += 100.0) {
      const double w = 2.0 * std::numbers::pi * hz / testing::kRate;
      std::complex<double> response;
      for (std::size_t t = 0; t < taps.size(); ++t) {
        response +=
            static_cast<double>(taps[t]) * std::polar(1.0, w * (static_cast<double>(t) - 5.0));
      }
      const double gain = std::abs(response);
      if (hz <= 15000.0) {
        EXPECT_NEAR(Db(gain), 0.0, 0.06) << "point " << k + 1 << " at " << hz << " Hz";
        const double delay = std::arg(response) / w;
        EXPECT_NEAR(delay, (static_cast<double>(k) + 1.0) / 4.0, 0.01) << hz << " Hz";
      }
      EXPECT_LE(gain, 1.01) << "point " << k + 1 << " at " << hz << " Hz";
    }
  }
}

}  // namespace
}  // namespace sonabar
