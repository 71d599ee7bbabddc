// Where TRegistry keeps its keys: the per-user store in the program, a store of their own in tests.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry/registry_value.h"

// Key paths are relative to HKEY_CURRENT_USER, with single backslashes between the parts and
// none at either end ("Software\Halvane\Sonabar"). Key and value names match without regard
// to case.
class RegistryBackend {
 public:
  virtual ~RegistryBackend() = default;

  // Opens the key, creating it when it is absent and `canCreate` is set. False when the key
  // cannot be opened or created.
  virtual bool OpenKey(const std::string& keyPath, bool canCreate) = 0;

  // The value as last seen for an opened key; nothing when it is absent.
  virtual std::optional<RegistryValue> ReadValue(const std::string& keyPath,
                                                 const std::string& name) = 0;

  // Replaces the value's type and data (or adds it) at once. False when it cannot be stored.
  virtual bool WriteValue(const std::string& keyPath, const std::string& name,
                          const RegistryValue& value) = 0;

  // Writes several values of one key, in order, and returns how many of the first ones were
  // stored: all of them, or the ones before the first that could not be. A store that can
  // keeps a change of several values whole (the settings file stores all or none, in one
  // locked write); this default writes them one by one.
  virtual std::size_t WriteValues(
      const std::string& keyPath,
      const std::vector<std::pair<std::string, RegistryValue>>& values) {
    std::size_t stored = 0;
    for (const auto& [name, value] : values) {
      if (!WriteValue(keyPath, name, value)) break;
      ++stored;
    }
    return stored;
  }
};
