// The peak scan and the measurement part of one cycle, beside a plain copy of the same 4400
// bytes as the yardstick for memory speed on the machine at hand.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <random>

#include "metering/metering_cycle.h"
#include "metering/peak_scan.h"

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

void BM_MeasurementCycle(benchmark::State& run) {
  const auto buffer = NoisyBuffer();
  NoOpWorld world(buffer.data());
  MeterState state;
  state.Baseline = 300;
  state.Table.Build();
  const CycleSettings settings{.PeakHold = false, .decimalSeparator = '.'};
  for (auto _ : run) {
    RunMeteringCycle(1, state, settings, world, world, world);
    benchmark::DoNotOptimize(state.BarL);
  }
}
BENCHMARK(BM_MeasurementCycle);

}  // namespace
}  // namespace sonabar

BENCHMARK_MAIN();
