// The system's registry calls on HKEY_CURRENT_USER, reached from code that cannot include
// <windows.h> beside our own registry headers (both name REG_SZ and the rest). Key paths and
// value names are UTF-8 here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace win32reg {

struct StoredValue {
  unsigned long type;
  std::vector<std::uint8_t> data;
};

bool OpenUserKey(const std::string& keyPath, bool canCreate);
// Nothing when the key cannot be opened for reading or the value is absent.
std::optional<StoredValue> ReadUserValue(const std::string& keyPath, const std::string& name);
bool WriteUserValue(const std::string& keyPath, const std::string& name, unsigned long type,
                    const std::vector<std::uint8_t>& data);
// Removes a key and everything below it; for tests that make keys of their own.
bool DeleteUserKeyTree(const std::string& keyPath);

// Text data between the registry's UTF-16 (little-endian, any odd last byte dropped) and our
// UTF-8; NULs, the terminating one included, pass through as NULs.
std::vector<std::uint8_t> Utf16BytesToUtf8(const std::vector<std::uint8_t>& utf16);
std::vector<std::uint8_t> Utf8ToUtf16Bytes(const std::vector<std::uint8_t>& utf8);

}  // namespace win32reg
