/*
 * Keeps each key as a path with a list of named values, in vectors searched from the front with
 * SameRegistryName. Reads and writes look the key up by its full path first, so a write lands only
 * in a key that OpenKey or Preset has made. A fault set by the test is checked before anything is
 * stored, so a forced failure leaves the data as it was.
 */
#include "support/registry/memory_registry_backend.h"

// The pointer goes stale once a key is added, since keys_ may then move its elements.
MemoryRegistryBackend::Key* MemoryRegistryBackend::FindKey(const std::string& keyPath) {
  for (auto& [path, key] : keys_)
    if (SameRegistryName(path, keyPath)) return &key;
  return nullptr;
}

const MemoryRegistryBackend::Key* MemoryRegistryBackend::FindKey(const std::string& keyPath) const {
  for (const auto& [path, key] : keys_)
    if (SameRegistryName(path, keyPath)) return &key;
  return nullptr;
}

bool MemoryRegistryBackend::KeyExists(const std::string& keyPath) const {
  return FindKey(keyPath) != nullptr;
}

bool MemoryRegistryBackend::OpenKey(const std::string& keyPath, bool canCreate) {
  if (failOpen_) return false;
  if (FindKey(keyPath)) return true;
  if (!canCreate) return false;
  // Creating a key creates its parents, as in the registry.
  for (std::size_t end = keyPath.find('\\'); end != std::string::npos;
       end = keyPath.find('\\', end + 1))
    if (!FindKey(keyPath.substr(0, end))) keys_.emplace_back(keyPath.substr(0, end), Key{});
  keys_.emplace_back(keyPath, Key{});
  return true;
}

std::optional<RegistryValue> MemoryRegistryBackend::ReadValue(const std::string& keyPath,
                                                              const std::string& name) {
  const Key* key = FindKey(keyPath);
  if (!key) return std::nullopt;
  for (const Entry& entry : *key)
    if (SameRegistryName(entry.name, name)) return entry.value;
  return std::nullopt;
}

void MemoryRegistryBackend::Store(Key& key, const std::string& name, const RegistryValue& value) {
  for (Entry& entry : key) {
    if (SameRegistryName(entry.name, name)) {
      entry.value = value;
      return;
    }
  }
  key.push_back(Entry{name, value});
}

bool MemoryRegistryBackend::WriteValue(const std::string& keyPath, const std::string& name,
                                       const RegistryValue& value) {
  // After FailWriteNumber(2) the first write counts down to 1 and goes on, the second reaches 0
  // and fails, and later ones pass again. A write to a missing key uses up a count too.
  if (writesUntilFailure_ > 0 && --writesUntilFailure_ == 0) return false;
  Key* key = FindKey(keyPath);
  if (!key) return false;
  Store(*key, name, value);
  writtenNames_.push_back(name);
  return true;
}

void MemoryRegistryBackend::Preset(const std::string& keyPath, const std::string& name,
                                   const RegistryValue& value) {
  Key* key = FindKey(keyPath);
  if (!key) {
    keys_.emplace_back(keyPath, Key{});
    key = &keys_.back().second;
  }
  Store(*key, name, value);
}
