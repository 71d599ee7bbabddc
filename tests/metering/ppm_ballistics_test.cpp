#include "metering/ppm_ballistics.h"

#include <gtest/gtest.h>

#include <vector>

#include "signal_buffers.h"

namespace sonabar {
namespace {

using testing::BufferOf;
using testing::Db;
using testing::Sine;

constexpr double kAmplitude = 16384.0;  // -6 dBFS
constexpr double kBurstHz = 5000.0;
constexpr double kBufferSeconds = kFramesPerBuffer / testing::kRate;

// The left needle's reading at every buffer of `buffers` buffers of `signal`.
std::vector<double> Readings(PpmType type, const std::function<double(long)>& signal, int buffers) {
  PpmBallistics meter(type);
  std::vector<double> readings;
  for (long b = 0; b < buffers; ++b) {
    const ChannelLevels levels = meter.Scan(BufferOf(signal, b).bytes());
    EXPECT_EQ(levels.left, levels.right);
    readings.push_back(levels.left);
  }
  return readings;
}

double Highest(const std::vector<double>& readings) {
  return *std::max_element(readings.begin(), readings.end());
}

// One second of the tone: the needle has long settled.
double SteadyReading(PpmType type, double hz = kBurstHz) {
  return Readings(type, Sine(kAmplitude, hz), 40).back();
}

// A tone burst of `seconds`, starting part-way into the second buffer.
double BurstReading(PpmType type, double seconds) {
  const long start = kFramesPerBuffer + 300;
  const long end = start + std::lround(seconds * testing::kRate);
  const auto tone = Sine(kAmplitude, kBurstHz);
  return Highest(Readings(
      type, [&](long n) { return n >= start && n < end ? tone(n - start) : 0.0; }, 8));
}

// A steady tone reads its peak level in every meter, so the meters agree on it.
TEST(PpmBallisticsTest, SteadyTonesReadTheirPeakLevelWithoutOverswing) {
  for (const PpmType type : {PpmType::kTypeI, PpmType::kTypeII}) {
    for (const double hz : {100.0, 1000.0, kBurstHz}) {
      const std::vector<double> readings = Readings(type, Sine(kAmplitude, hz), 40);
      EXPECT_NEAR(Db(readings.back() / kAmplitude), 0.0, 0.05) << hz << " Hz";
      EXPECT_LE(Db(Highest(readings) / kAmplitude), 0.5) << hz << " Hz";
    }
  }
}

// Short bursts read low by the broadcasters' tables, relative to the steady reading of the
// same tone, within 0.5 dB.
TEST(PpmBallisticsTest, ShortBurstsReadAsTheTablesOfEachTypeSay) {
  struct Case {
    PpmType type;
    double milliseconds;
    double belowSteadyDb;
  };
  const Case cases[] = {
      {PpmType::kTypeII, 10.0, -2.0}, {PpmType::kTypeII, 5.0, -4.0}, {PpmType::kTypeII, 1.5, -9.0},
      {PpmType::kTypeII, 0.5, -17.0}, {PpmType::kTypeI, 10.0, -1.0}, {PpmType::kTypeI, 5.0, -2.0},
  };
  for (const Case& c : cases) {
    const double read = Db(BurstReading(c.type, c.milliseconds / 1000.0) / SteadyReading(c.type));
    EXPECT_NEAR(read, c.belowSteadyDb, 0.5)
        << (c.type == PpmType::kTypeI ? "Type I, " : "Type II, ") << c.milliseconds << " ms";
  }
}

// After the tone stops the needle falls at its fixed rate: 24 dB in 2.8 s (Type II), 20 dB in
// 1.7 s (Type I), each within 0.3 s.
TEST(PpmBallisticsTest, AfterTheToneTheNeedleFallsAtItsRate) {
  struct Case {
    PpmType type;
    double fallDb;
    double seconds;
  };
  for (const Case& c : {Case{PpmType::kTypeII, 24.0, 2.8}, Case{PpmType::kTypeI, 20.0, 1.7}}) {
    const long stop = 40L * kFramesPerBuffer;
    const auto tone = Sine(kAmplitude, 1000.0);
    const std::vector<double> readings = Readings(
        c.type, [&](long n) { return n < stop ? tone(n) : 0.0; }, 40 + 200);
    const double steady = readings[39];
    std::size_t fallen = 40;
    while (fallen < readings.size() && Db(readings[fallen] / steady) > -c.fallDb) ++fallen;
    ASSERT_LT(fallen, readings.size());
    EXPECT_NEAR(static_cast<double>(fallen - 40) * kBufferSeconds, c.seconds, 0.3);
  }
}

TEST(PpmBallisticsTest, SilenceReadsNothingAndResetPutsTheNeedleAtRest) {
  PpmBallistics meter(PpmType::kTypeII);
  EXPECT_EQ(meter.Scan(testing::PcmBuffer().bytes()).left, 0.0);
  meter.Scan(testing::PcmBuffer(20000, -20000).bytes());
  meter.Reset();
  EXPECT_EQ(meter.Scan(testing::PcmBuffer().bytes()).right, 0.0);
}

}  // namespace
}  // namespace sonabar
