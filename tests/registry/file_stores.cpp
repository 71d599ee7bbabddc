// Linux: the memory store and the per-user settings file, in a temporary folder.
#include <filesystem>
#include <random>

#include "memory_store.h"
#include "platform/registry/file/file_registry_backend.h"
#include "registry_stores.h"

namespace {

// Each instance works in a folder of its own with a random number in the name, so stores made one
// after another do not see each other's settings. The whole folder goes with the store.
class FileScratchStore final : public ScratchStore {
 public:
  // Members are initialised in the order they are declared, so folder_ has to stay above backend_,
  // whose path is built from it.
  FileScratchStore()
      : folder_(std::filesystem::temp_directory_path() /
                ("sonabar-registry-" + std::to_string(std::random_device{}()))),
        backend_(folder_ / "settings.reg") {}
  ~FileScratchStore() override { std::filesystem::remove_all(folder_); }
  RegistryBackend& Backend() override { return backend_; }
  const std::string& KeyPath() const override { return key_; }
  void Preset(const std::string& name, const RegistryValue& value) override {
    // A second backend on the same file: the value can reach backend_ only through the file, as it
    // would from another program.
    FileRegistryBackend other(folder_ / "settings.reg");
    other.OpenKey(key_, true);
    other.WriteValue(key_, name, value);
  }

 private:
  std::filesystem::path folder_;
  FileRegistryBackend backend_;
  std::string key_ = "Software\\Halvane\\Sonabar";
};

}  // namespace

std::vector<RegistryStoreKind> RegistryStoresUnderTest() {
  // A lambda without captures converts to the plain function pointer that make is.
  return {{"memory", &MemoryScratchStore::Make},
          {"file", [] { return std::unique_ptr<ScratchStore>(new FileScratchStore); }}};
}
