// What the lock password and the settings file cost: the digest made on "OK" and checked
// at each unlock, the start-up load of all seventeen values, and the two saves.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/registry/file/file_registry_backend.h"
#include "settings/password_digest.h"
#include "settings/settings_store.h"

namespace {

namespace fs = std::filesystem;

class TemporarySettingsFile {
 public:
  TemporarySettingsFile()
      : folder_(fs::temp_directory_path() /
                ("sonabar-bench-" + std::to_string(std::random_device{}()))),
        file_(folder_ / "sonabar" / "settings.reg") {}
  ~TemporarySettingsFile() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  const fs::path& file() const { return file_; }

 private:
  fs::path folder_;
  fs::path file_;
};

void BM_MakePasswordDigest(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(MakePasswordDigest("correct horse"));
  state.SetLabel(std::to_string(kPasswordDigestIterations) + " iterations");
}
BENCHMARK(BM_MakePasswordDigest)->Unit(benchmark::kMillisecond);

void BM_PasswordMatches(benchmark::State& state) {
  MeterSettings settings;
  settings.password = MakePasswordDigest("correct horse");
  for (auto _ : state) benchmark::DoNotOptimize(PasswordMatches(settings, "correct horse"));
}
BENCHMARK(BM_PasswordMatches)->Unit(benchmark::kMillisecond);

void BM_LoadSettingsFromFile(benchmark::State& state) {
  TemporarySettingsFile temp;
  {
    FileRegistryBackend backend(temp.file());
    MeterSettings settings;
    LoadSettings(settings, backend);
    SaveSettings(settings, backend, true, "correct horse");
    SavePosition(settings, backend, 120, 80);
  }
  for (auto _ : state) {
    // A fresh store each time, as at start-up: lock, read and parse the file, read 17 values.
    FileRegistryBackend backend(temp.file());
    MeterSettings settings;
    LoadSettings(settings, backend);
    benchmark::DoNotOptimize(settings);
  }
}
BENCHMARK(BM_LoadSettingsFromFile)->Unit(benchmark::kMicrosecond);

void BM_SavePositionToFile(benchmark::State& state) {
  TemporarySettingsFile temp;
  FileRegistryBackend backend(temp.file());
  MeterSettings settings;
  LoadSettings(settings, backend);
  int left = 0;
  for (auto _ : state) SavePosition(settings, backend, ++left % 1000, 80);
  state.SetLabel("3 durable writes");
}
BENCHMARK(BM_SavePositionToFile)->Unit(benchmark::kMillisecond);

void BM_SaveSettingsToFile(benchmark::State& state) {
  TemporarySettingsFile temp;
  FileRegistryBackend backend(temp.file());
  MeterSettings settings;
  LoadSettings(settings, backend);
  // A digest already set, so only the fourteen writes are measured.
  SaveSettings(settings, backend, true, "correct horse");
  for (auto _ : state) SaveSettings(settings, backend, true, "");
  state.SetLabel("14 durable writes");
}
BENCHMARK(BM_SaveSettingsToFile)->Unit(benchmark::kMillisecond);

}  // namespace
