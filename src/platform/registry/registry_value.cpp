/*
 * Builds text and number values as raw bytes and compares names with ASCII letters folded, so the
 * bytes of any other UTF-8 letter must match exactly.
 */
#include "platform/registry/registry_value.h"

#include <algorithm>

RegistryValue MakeStringValue(const std::string& text) {
  RegistryValue value{REG_SZ, std::vector<BYTE>(text.begin(), text.end())};
  value.data.push_back(0);
  return value;
}

RegistryValue MakeDwordValue(DWORD number) {
  // The casts keep the low eight bits of each shift: 0x01020304 is stored as 04 03 02 01.
  return RegistryValue{REG_DWORD,
                       {static_cast<BYTE>(number), static_cast<BYTE>(number >> 8),
                        static_cast<BYTE>(number >> 16), static_cast<BYTE>(number >> 24)}};
}

namespace {
char FoldAsciiCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool SameRegistryName(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return FoldAsciiCase(x) == FoldAsciiCase(y); });
}
