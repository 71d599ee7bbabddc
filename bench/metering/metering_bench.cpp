// The peak scans and the measurement part of one cycle in each way of measuring, beside a plain
// copy of the same 4400 bytes as the yardstick for memory speed on the machine at hand.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <random>

#include "metering/metering_cycle.h"
#include "metering/peak_scan.h"
#include "metering/ppm_ballistics.h"
#include "metering/true_peak.h"

namespace sonabar {
namespace {

std::array<std::uint8_t, kBufferBytes> NoisyBuffer() {
  std::array<std::uint8_t, kBufferBytes> bytes{};
  std::mt19937 random(1234);
  std::uniform_int_distribution<int> byte(0, 255);
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(byte(random));
  return bytes;
}

void BM_Memcpy4400(benchmark::State& run) {
  const auto source = NoisyBuffer();
  std::array<std::uint8_t, kBufferBytes> target{};
  for (auto _ : run) {
    benchmark::DoNotOptimize(source.data());
    std::memcpy(target.data(), source.data(), kBufferBytes);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  run.SetBytesProcessed(run.iterations() * static_cast<std::int64_t>(kBufferBytes));
}
BENCHMARK(BM_Memcpy4400);

void BM_PeakScan(benchmark::State& run) {
  const auto buffer = NoisyBuffer();
  for (auto _ : run) {
    benchmark::DoNotOptimize(buffer.data());
    Peaks peaks = ScanPeaks(buffer);
    benchmark::DoNotOptimize(peaks);
  }
  run.SetBytesProcessed(run.iterations() * static_cast<std::int64_t>(kBufferBytes));
}
BENCHMARK(BM_PeakScan);

// The outside world doing nothing, so only the measurement is timed.
class NoOpWorld final : public CycleBuffers, public CycleBoxes, public CycleDisplay {
 public:
  explicit NoOpWorld(const std::uint8_t* data) : data_(data) {}

  const std::uint8_t* ReclaimBuffer(std::intptr_t) override { return data_; }
  void ReleaseBuffer(std::intptr_t) override {}
  bool Closing() const override { return false; }
  void QueueBuffer() override {}
  void EndCapture() override {}

  std::string CalibrationText() override { return "-18"; }
  void MarkCalibrationBox(bool) override {}
  void SetHeadroomCaption(const std::string& caption) override {
    benchmark::DoNotOptimize(caption.data());
  }
  std::string DecayText() override { return "2"; }
  void MarkDecayBox(bool) override {}

  bool HoldDown() override { return false; }
  void ShowReadings(double left, double right) override {
    benchmark::DoNotOptimize(left);
    benchmark::DoNotOptimize(right);
  }
  void LampOn() override {}
  void LampOff() override {}
  void DrawBars(std::int32_t, std::int32_t) override {}
  void DrawMarker(Channel, std::int32_t) override {}

 private:
  const std::uint8_t* data_;
};

// The whole measurement of one buffer in each way of measuring (the argument: the number the
// settings keep), against the sample peaks of the meter's own way.
void BM_MeasurementCycle(benchmark::State& run) {
  const auto buffer = NoisyBuffer();
  NoOpWorld world(buffer.data());
  MeterState state;
  state.Baseline = 300;
  state.Table.Build();
  const CycleSettings settings{
      .PeakHold = false, .decimalSeparator = '.', .mode = MeterModeFrom(run.range(0))};
  for (auto _ : run) {
    RunMeteringCycle(1, state, settings, world, world, world);
    benchmark::DoNotOptimize(state.BarL);
  }
  run.SetBytesProcessed(run.iterations() * static_cast<std::int64_t>(kBufferBytes));
}
BENCHMARK(BM_MeasurementCycle)->ArgName("mode")->DenseRange(0, 3);

// The scans alone: true peaks (four points a sample) and a programme meter's needle.
void BM_TruePeakScan(benchmark::State& run) {
  const auto buffer = NoisyBuffer();
  TruePeakScanner scanner;
  for (auto _ : run) {
    benchmark::DoNotOptimize(buffer.data());
    ChannelLevels levels = scanner.Scan(buffer);
    benchmark::DoNotOptimize(levels);
  }
  run.SetBytesProcessed(run.iterations() * static_cast<std::int64_t>(kBufferBytes));
}
BENCHMARK(BM_TruePeakScan);

void BM_PpmScan(benchmark::State& run) {
  const auto buffer = NoisyBuffer();
  PpmBallistics needle(PpmType::kTypeII);
  for (auto _ : run) {
    benchmark::DoNotOptimize(buffer.data());
    ChannelLevels levels = needle.Scan(buffer);
    benchmark::DoNotOptimize(levels);
  }
  run.SetBytesProcessed(run.iterations() * static_cast<std::int64_t>(kBufferBytes));
}
BENCHMARK(BM_PpmScan);

}  // namespace
}  // namespace sonabar

BENCHMARK_MAIN();
