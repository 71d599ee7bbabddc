// A registry held in memory, with faults to order: for tests of everything that saves.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry/registry_backend.h"

class MemoryRegistryBackend : public RegistryBackend {
 public:
  bool OpenKey(const std::string& keyPath, bool canCreate) override;
  std::optional<RegistryValue> ReadValue(const std::string& keyPath,
                                         const std::string& name) override;
  bool WriteValue(const std::string& keyPath, const std::string& name,
                  const RegistryValue& value) override;

  // Every later OpenKey fails while set.
  void FailOpen(bool fail) { failOpen_ = fail; }
  // The n-th write from now (1 = the next one) fails and stores nothing; 0 disarms it.
  void FailWriteNumber(int n) { writesUntilFailure_ = n; }

  // Puts a value in place without counting as a write (for setting up a test).
  void Preset(const std::string& keyPath, const std::string& name, const RegistryValue& value);
  bool KeyExists(const std::string& keyPath) const;
  // The names of the writes that succeeded, in order, as the caller spelled them.
  const std::vector<std::string>& WrittenNames() const { return writtenNames_; }
  void ClearWrittenNames() { writtenNames_.clear(); }

 private:
  struct Entry {
    std::string name;  // in the case first written
    RegistryValue value;
  };
  using Key = std::vector<Entry>;

  Key* FindKey(const std::string& keyPath);
  const Key* FindKey(const std::string& keyPath) const;
  static void Store(Key& key, const std::string& name, const RegistryValue& value);

  std::vector<std::pair<std::string, Key>> keys_;
  bool failOpen_ = false;
  int writesUntilFailure_ = 0;
  std::vector<std::string> writtenNames_;
};
