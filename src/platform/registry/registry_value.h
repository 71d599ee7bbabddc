// One typed registry value, as the per-user store keeps it.
#pragma once

#include <string>
#include <vector>

#include "platform/wintypes.h"

// Value types, with the numbers the Windows registry gives them.
inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

// Text is kept as UTF-8 bytes with its terminating NUL; a REG_DWORD as four bytes, low byte
// first. Any other type keeps whatever bytes it was given.
struct RegistryValue {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;

  friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

RegistryValue MakeStringValue(const std::string& text);
RegistryValue MakeDwordValue(DWORD number);

// Names of values and keys match without regard to ASCII letter case.
bool SameRegistryName(const std::string& a, const std::string& b);
