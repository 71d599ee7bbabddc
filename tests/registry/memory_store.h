// The memory store as a scratch store, for every platform's list.
#pragma once

#include <memory>

#include "registry_stores.h"
#include "support/registry/memory_registry_backend.h"

// All instances use the same key path, yet share no values, because each one holds its own
// backend.
class MemoryScratchStore final : public ScratchStore {
 public:
  RegistryBackend& Backend() override { return backend_; }
  const std::string& KeyPath() const override { return key_; }
  void Preset(const std::string& name, const RegistryValue& value) override {
    backend_.Preset(key_, name, value);
  }
  // Static and without arguments, so that its address fits RegistryStoreKind::make.
  static std::unique_ptr<ScratchStore> Make() { return std::make_unique<MemoryScratchStore>(); }

 private:
  MemoryRegistryBackend backend_;
  std::string key_ = "Software\\Halvane\\Sonabar";
};
