/*
 * Wraps the registry functions so that callers see only UTF-8 names, byte vectors and plain
 * success or failure. No handle outlives a call: each function opens the key by its path under
 * HKEY_CURRENT_USER and closes it before returning. Data crosses as raw bytes, and the two
 * converters at the end are for callers that know a value is text.
 */
#include "platform/registry/win32/win32_registry_calls.h"

#include <windows.h>

#include <cstring>

#include "platform/text/utf16.h"

namespace win32reg {

namespace {

std::wstring Wide(const std::string& text) { return Utf8ToUtf16(text); }

// An open key, closed when it goes.
class Key {
 public:
  Key(const std::string& keyPath, REGSAM access) {
    if (RegOpenKeyExW(HKEY_CURRENT_USER, Wide(keyPath).c_str(), 0, access, &key_) != ERROR_SUCCESS)
      key_ = nullptr;
  }
  // A copy would close the same handle a second time.
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  ~Key() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

bool OpenUserKey(const std::string& keyPath, bool canCreate) {
  HKEY key = nullptr;
  const std::wstring path = Wide(keyPath);
  const LSTATUS status =
      canCreate ? RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr,
                                  REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr)
                : RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &key);
  if (status != ERROR_SUCCESS) return false;
  // The handle only proves that the key opens with full access; reads and writes open it again
  // with the narrower access they need.
  RegCloseKey(key);
  return true;
}

std::optional<StoredValue> ReadUserValue(const std::string& keyPath, const std::string& name) {
  Key key(keyPath, KEY_QUERY_VALUE);
  if (key.get() == nullptr) return std::nullopt;
  const std::wstring valueName = Wide(name);
  // The value may grow between asking its size and reading it: ask again until it fits.
  StoredValue value{REG_NONE, {}};
  DWORD size = 0;
  LSTATUS status =
      RegQueryValueExW(key.get(), valueName.c_str(), nullptr, &value.type, nullptr, &size);
  // ERROR_MORE_DATA leaves the size now needed in `size`, which the next pass allocates; any other
  // failure, such as an absent value, ends the loop.
  while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
    value.data.resize(size);
    status = RegQueryValueExW(key.get(), valueName.c_str(), nullptr, &value.type,
                              value.data.empty() ? nullptr : value.data.data(), &size);
    if (status == ERROR_SUCCESS) {
      // A value that shrank since its size was asked leaves unused bytes at the end: with 10
      // allocated and 6 read, 6 are kept.
      value.data.resize(size);
      return value;
    }
  }
  return std::nullopt;
}

bool WriteUserValue(const std::string& keyPath, const std::string& name, unsigned long type,
                    const std::vector<std::uint8_t>& data) {
  // Opens without creating, so a write to a key that does not exist yet returns false.
  Key key(keyPath, KEY_SET_VALUE);
  if (key.get() == nullptr) return false;
  // The length counts bytes, not characters, and the data goes in as given, so text must arrive as
  // UTF-16 with its terminator included.
  return RegSetValueExW(key.get(), Wide(name).c_str(), 0, type, data.data(),
                        static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
}

bool DeleteUserKeyTree(const std::string& keyPath) {
  return RegDeleteTreeW(HKEY_CURRENT_USER, Wide(keyPath).c_str()) == ERROR_SUCCESS &&
         RegDeleteKeyW(HKEY_CURRENT_USER, Wide(keyPath).c_str()) == ERROR_SUCCESS;
}

std::vector<std::uint8_t> Utf16BytesToUtf8(const std::vector<std::uint8_t>& utf16) {
  // The division drops an odd last byte: 7 bytes give 3 units, and 6 bytes are copied.
  std::wstring wide(utf16.size() / 2, L'\0');
  std::memcpy(wide.data(), utf16.data(), wide.size() * sizeof(wchar_t));
  const std::string utf8 = Utf16ToUtf8(wide);
  return std::vector<std::uint8_t>(utf8.begin(), utf8.end());
}

std::vector<std::uint8_t> Utf8ToUtf16Bytes(const std::vector<std::uint8_t>& utf8) {
  const std::wstring wide =
      Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
  // "Hi" with its NUL is 3 bytes of UTF-8, 3 units here and 6 bytes in the result.
  std::vector<std::uint8_t> bytes(wide.size() * sizeof(wchar_t));
  std::memcpy(bytes.data(), wide.data(), bytes.size());
  return bytes;
}

}  // namespace win32reg
