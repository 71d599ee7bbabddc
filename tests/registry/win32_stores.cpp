// Windows: the memory store and the registry itself, on a key of the test's own.
#include <random>

#include "memory_store.h"
#include "platform/registry/win32/win32_registry_backend.h"
#include "platform/registry/win32/win32_registry_calls.h"
#include "registry_stores.h"

namespace {

// Writes to the real registry, so the key carries a random number and lies under SonabarTest,
// apart from the Sonabar key the other stores use. The destructor deletes it, which also happens
// when a test stops early at a failed ASSERT.
class Win32ScratchStore final : public ScratchStore {
 public:
  Win32ScratchStore()
      : key_("Software\\Halvane\\SonabarTest\\" + std::to_string(std::random_device{}())) {}
  ~Win32ScratchStore() override { win32reg::DeleteUserKeyTree(key_); }
  RegistryBackend& Backend() override { return backend_; }
  const std::string& KeyPath() const override { return key_; }
  void Preset(const std::string& name, const RegistryValue& value) override {
    // Tests may preset a value before TRegistry has opened the key, so the key is created here
    // first.
    win32reg::OpenUserKey(key_, true);
    backend_.WriteValue(key_, name, value);
  }

 private:
  std::string key_;
  Win32RegistryBackend backend_;
};

}  // namespace

std::vector<RegistryStoreKind> RegistryStoresUnderTest() {
  return {{"memory", &MemoryScratchStore::Make},
          {"registry", [] { return std::unique_ptr<ScratchStore>(new Win32ScratchStore); }}};
}
