// The registry stores that TRegistry's rules are checked against: the memory store
// everywhere, and the system's own store (the settings file on Linux, the registry on
// Windows), each on a key of its own that goes with the store.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/registry/registry_backend.h"

class ScratchStore {
 public:
  virtual ~ScratchStore() = default;
  virtual RegistryBackend& Backend() = 0;
  // The key the test works in, below HKEY_CURRENT_USER.
  virtual const std::string& KeyPath() const = 0;
  // Puts a value in place as it would be stored by another program.
  virtual void Preset(const std::string& name, const RegistryValue& value) = 0;
};

struct RegistryStoreKind {
  std::string name;
  std::unique_ptr<ScratchStore> (*make)();
};

std::vector<RegistryStoreKind> RegistryStoresUnderTest();

// Test names and messages show a store by its name.
inline void PrintTo(const RegistryStoreKind& kind, std::ostream* out) { *out << kind.name; }
