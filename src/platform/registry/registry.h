// TRegistry: the forms library's registry object, over one of our registry backends.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry/registry_backend.h"
#include "platform/registry/registry_value.h"
#include "platform/wintypes.h"

using HKEY = struct HKEY__*;
inline const HKEY HKEY_CURRENT_USER =
    reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u));

// Raised by a failed read or write; what() is the text the error box shows.
class ERegistryException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

class TRegistry {
 public:
  explicit TRegistry(RegistryBackend& backend) : backend_(backend) {}

  // Only HKEY_CURRENT_USER is kept; opening a key under any other root fails.
  HKEY RootKey = HKEY_CURRENT_USER;

  // A path with a leading backslash starts at the root, any other continues from the open
  // key. Trailing backslashes are ignored.
  bool OpenKey(const std::string& key, bool canCreate);
  // Also drops writes of an update not yet ended.
  void CloseKey();
  bool HasOpenKey() const { return currentPath_.has_value(); }
  // The open key's path below the root, or empty when none is open.
  std::string CurrentPath() const { return currentPath_.value_or(std::string()); }

  // Text (REG_SZ or REG_EXPAND_SZ, not expanded) up to its first NUL; empty when the value
  // is missing or has no data. Raises for any other type.
  std::string ReadString(const std::string& name);
  // A four-byte REG_DWORD, read as signed; raises when missing or of any other shape.
  int ReadInteger(const std::string& name);
  // As ReadInteger; true when not 0.
  bool ReadBool(const std::string& name);

  // Each write replaces the value's data and type at once; raises
  // "Failed to set data for '<name>'" when it cannot be stored.
  void WriteString(const std::string& name, const std::string& value);
  void WriteInteger(const std::string& name, int value);
  void WriteBool(const std::string& name, bool value);
  // Any type and data, as given.
  void WriteRawValue(const std::string& name, const RegistryValue& value);

  // Writes made between BeginUpdate and EndUpdate are kept back and stored together by
  // EndUpdate, which raises "Failed to set data for '<name>'" for the first one the store
  // did not keep; the ones before it are stored, the ones after it are not, as if each had
  // been written on its own. The settings file stores all of them or none, in one locked
  // write, so a save of several values never lands in part.
  void BeginUpdate();
  void EndUpdate();
  // How many writes the last EndUpdate stored.
  std::size_t StoredByLastUpdate() const { return storedByLastUpdate_; }

  bool ValueExists(const std::string& name);
  // rdUnknown for a missing value or a type outside the four named ones.
  TRegDataType GetDataType(const std::string& name);
  // The stored type and data exactly; nothing when missing or when no key is open.
  std::optional<RegistryValue> ReadRawValue(const std::string& name);

 private:
  std::optional<RegistryValue> ReadOpenValue(const std::string& name);

  RegistryBackend& backend_;
  std::optional<std::string> currentPath_;
  std::optional<std::vector<std::pair<std::string, RegistryValue>>> update_;
  std::size_t storedByLastUpdate_ = 0;
};
