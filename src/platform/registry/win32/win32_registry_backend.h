// The per-user registry itself (HKEY_CURRENT_USER), for the Windows program. Names and text
// are UTF-8 on our side and UTF-16 in the registry; every other type's data passes as it is.
#pragma once

#include "platform/registry/registry_backend.h"

class Win32RegistryBackend : public RegistryBackend {
 public:
  // Opens with full access, creating the key when allowed.
  bool OpenKey(const std::string& keyPath, bool canCreate) override;
  // What the registry holds now: another program's change is seen at once.
  std::optional<RegistryValue> ReadValue(const std::string& keyPath,
                                         const std::string& name) override;
  // One RegSetValueExW: the registry replaces type and data together.
  bool WriteValue(const std::string& keyPath, const std::string& name,
                  const RegistryValue& value) override;
};
