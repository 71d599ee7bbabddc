/*
 * Implements the registry object as a thin layer that holds an open key path and an optional queue
 * of writes, and passes the rest to the backend. OpenKey must succeed before values can be read or
 * stored. Typed writes all go through WriteRawValue, which stores at once or, during an update,
 * queues until EndUpdate. Reads go straight to the backend, so they do not see queued writes.
 */
#include "platform/registry/registry.h"

#include <algorithm>

namespace {

// Joins `key` onto `base` and tidies the separators; nothing for an empty part in the
// middle ("a\\b") or a part no key may carry.
std::optional<std::string> ResolveKeyPath(const std::string& base, const std::string& key) {
  // With no key open the base is empty, so the joined path starts with a separator; the empty part
  // this yields is skipped below.
  std::string joined = (!key.empty() && key.front() == '\\') ? key : base + "\\" + key;
  std::string path;
  std::size_t start = 0;
  // The bound includes the size itself, so a path ending in a separator gives one last empty part,
  // also skipped.
  while (start <= joined.size()) {
    std::size_t end = joined.find('\\', start);
    if (end == std::string::npos) end = joined.size();
    std::string part = joined.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    // Characters that would break the stored layout cannot be part of a key name.
    if (part.find_first_of(std::string("[]\r\n\0", 5)) != std::string::npos) return std::nullopt;
    if (!path.empty()) path += '\\';
    path += part;
  }
  return path;
}

std::string Quoted(const std::string& name) { return "'" + name + "'"; }

}  // namespace

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  if (RootKey != HKEY_CURRENT_USER) return false;
  std::optional<std::string> path = ResolveKeyPath(CurrentPath(), key);
  // An empty path is the root itself, which cannot be opened.
  if (!path || path->empty()) return false;
  if (!backend_.OpenKey(*path, canCreate)) return false;
  // Set only once the backend has accepted the key, so a failed call leaves the previous key open.
  currentPath_ = *path;
  return true;
}

void TRegistry::CloseKey() {
  currentPath_.reset();
  update_.reset();
}

std::optional<RegistryValue> TRegistry::ReadOpenValue(const std::string& name) {
  if (!currentPath_) throw ERegistryException("No registry key is open to read " + Quoted(name));
  return backend_.ReadValue(*currentPath_, name);
}

std::string TRegistry::ReadString(const std::string& name) {
  std::optional<RegistryValue> value = ReadOpenValue(name);
  if (!value) return {};
  if (value->type != REG_SZ && value->type != REG_EXPAND_SZ)
    throw ERegistryException("Invalid data type for " + Quoted(name));
  // Data without a NUL is returned whole.
  auto end = std::find(value->data.begin(), value->data.end(), BYTE{0});
  return std::string(value->data.begin(), end);
}

int TRegistry::ReadInteger(const std::string& name) {
  std::optional<RegistryValue> value = ReadOpenValue(name);
  if (!value) throw ERegistryException("Failed to get data for " + Quoted(name));
  if (value->type != REG_DWORD || value->data.size() != 4)
    throw ERegistryException("Invalid data type for " + Quoted(name));
  // The lowest byte is stored first: 01 02 00 00 reads as 513, and FF FF FF FF becomes -1 through
  // the signed cast below.
  DWORD number = static_cast<DWORD>(value->data[0]) | static_cast<DWORD>(value->data[1]) << 8 |
                 static_cast<DWORD>(value->data[2]) << 16 |
                 static_cast<DWORD>(value->data[3]) << 24;
  return static_cast<int>(static_cast<std::int32_t>(number));
}

bool TRegistry::ReadBool(const std::string& name) { return ReadInteger(name) != 0; }

void TRegistry::WriteRawValue(const std::string& name, const RegistryValue& value) {
  if (update_) {
    // No key is checked or recorded here; the whole queue goes to whichever key is open when
    // EndUpdate runs.
    update_->emplace_back(name, value);
    return;
  }
  if (!currentPath_ || !backend_.WriteValue(*currentPath_, name, value))
    throw ERegistryException("Failed to set data for " + Quoted(name));
}

void TRegistry::BeginUpdate() { update_.emplace(); }

void TRegistry::EndUpdate() {
  if (!update_) return;
  const std::vector<std::pair<std::string, RegistryValue>> values = std::move(*update_);
  // Leaves update mode before storing, so that after a throw later writes are stored directly
  // again.
  update_.reset();
  storedByLastUpdate_ = currentPath_ ? backend_.WriteValues(*currentPath_, values) : 0;
  // The count stored is also the index of the first value that was not: with 2 of 3 stored,
  // values[2] is named. An empty update never raises.
  if (storedByLastUpdate_ < values.size())
    throw ERegistryException("Failed to set data for " + Quoted(values[storedByLastUpdate_].first));
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
  WriteRawValue(name, MakeStringValue(value));
}

void TRegistry::WriteInteger(const std::string& name, int value) {
  WriteRawValue(name, MakeDwordValue(static_cast<DWORD>(value)));
}

void TRegistry::WriteBool(const std::string& name, bool value) {
  WriteInteger(name, value ? 1 : 0);
}

std::optional<RegistryValue> TRegistry::ReadRawValue(const std::string& name) {
  // Unlike ReadOpenValue, a closed key counts as a missing value here, so ValueExists and
  // GetDataType do not raise for it.
  if (!currentPath_) return std::nullopt;
  return backend_.ReadValue(*currentPath_, name);
}

bool TRegistry::ValueExists(const std::string& name) { return ReadRawValue(name).has_value(); }

TRegDataType TRegistry::GetDataType(const std::string& name) {
  std::optional<RegistryValue> value = ReadRawValue(name);
  if (!value) return TRegDataType::rdUnknown;
  switch (value->type) {
    case REG_SZ:
      return TRegDataType::rdString;
    case REG_EXPAND_SZ:
      return TRegDataType::rdExpandString;
    case REG_DWORD:
      return TRegDataType::rdInteger;
    case REG_BINARY:
      return TRegDataType::rdBinary;
    default:
      return TRegDataType::rdUnknown;
  }
}
