// What the lock password and the settings file cost: the digest made on "OK" and checked
// at each unlock, the start-up load of all seventeen values, and the two saves; and the same
// on a file at the size limit, filled with blank lines or with value lines.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/registry/file/file_registry_backend.h"
#include "settings/password_digest.h"
#include "settings/settings_store.h"

namespace sonabar {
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

// A settings file just under the 4 MiB limit, our key first: 0 = blank lines, 1 = value
// lines of about 24 bytes (some 175 000 of them, in the key the meter reads).
void WriteLargeFile(const fs::path& file, std::int64_t kind) {
  fs::create_directories(file.parent_path());
  std::string text =
      "Windows Registry Editor Version 5.00\n\n"
      "[HKEY_CURRENT_USER\\Software\\Halvane\\Sonabar]\n"
      "\"cal\"=\"-18\"\n";
  const std::size_t limit = FileRegistryBackend::kMaxFileSize - 64;
  char line[64];
  for (int i = 0; text.size() < limit; ++i) {
    if (kind == 0) {
      text += '\n';
    } else {
      std::snprintf(line, sizeof line, "\"v%07d\"=dword:%08x\n", i, i);
      text += line;
    }
  }
  std::ofstream(file, std::ios::binary) << text;
}

std::size_t HeapInUse() { return mallinfo2().uordblks; }

const char* LargeFileLabel(std::int64_t kind) {
  return kind == 0 ? "4 MiB of blank lines" : "4 MiB of value lines";
}

void BM_LoadSettingsFromLargeFile(benchmark::State& state) {
  TemporarySettingsFile temp;
  WriteLargeFile(temp.file(), state.range(0));
  double heldMiB = 0;
  for (auto _ : state) {
    const std::size_t before = HeapInUse();
    FileRegistryBackend backend(temp.file());
    MeterSettings settings;
    LoadSettings(settings, backend);
    benchmark::DoNotOptimize(settings);
    heldMiB = static_cast<double>(HeapInUse() - before) / (1024.0 * 1024.0);
  }
  // What the store keeps while the meter runs, against the file's 4 MiB.
  state.counters["held_MiB"] = heldMiB;
  state.SetLabel(LargeFileLabel(state.range(0)));
}
BENCHMARK(BM_LoadSettingsFromLargeFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OneWriteToLargeFile(benchmark::State& state) {
  TemporarySettingsFile temp;
  WriteLargeFile(temp.file(), state.range(0));
  FileRegistryBackend backend(temp.file());
  backend.OpenKey("Software\\Halvane\\Sonabar", true);
  DWORD left = 0;
  for (auto _ : state)
    backend.WriteValue("Software\\Halvane\\Sonabar", "left", MakeDwordValue(++left));
  state.SetLabel(LargeFileLabel(state.range(0)));
}
BENCHMARK(BM_OneWriteToLargeFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SaveSettingsToLargeFile(benchmark::State& state) {
  TemporarySettingsFile temp;
  WriteLargeFile(temp.file(), state.range(0));
  FileRegistryBackend backend(temp.file());
  MeterSettings settings;
  LoadSettings(settings, backend);
  SaveSettings(settings, backend, true, "correct horse");
  for (auto _ : state) SaveSettings(settings, backend, true, "");
  state.SetLabel(LargeFileLabel(state.range(0)));
}
BENCHMARK(BM_SaveSettingsToLargeFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
  state.SetLabel("3 values, one durable write");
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
  state.SetLabel("14 values, one durable write");
}
BENCHMARK(BM_SaveSettingsToFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sonabar
