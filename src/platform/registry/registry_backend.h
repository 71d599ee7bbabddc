// Where TRegistry keeps its keys: the per-user file in the program, a memory store in tests.
#pragma once

#include <optional>
#include <string>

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
};
