/*
 * Serves the registry interface through the win32reg calls, converting text data between UTF-8 and
 * UTF-16 on the way. The backend holds no handle or cache, so each call passes the key path again.
 */
#include "platform/registry/win32/win32_registry_backend.h"

#include "platform/registry/user_registry.h"
#include "platform/registry/win32/win32_registry_calls.h"

namespace {

bool IsText(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

}  // namespace

bool Win32RegistryBackend::OpenKey(const std::string& keyPath, bool canCreate) {
  return win32reg::OpenUserKey(keyPath, canCreate);
}

std::optional<RegistryValue> Win32RegistryBackend::ReadValue(const std::string& keyPath,
                                                             const std::string& name) {
  std::optional<win32reg::StoredValue> stored = win32reg::ReadUserValue(keyPath, name);
  if (!stored) return std::nullopt;
  RegistryValue value{stored->type, std::move(stored->data)};
  // The conversion waits for the stored type, because running a number or binary data through it
  // would change the bytes.
  if (IsText(value.type)) value.data = win32reg::Utf16BytesToUtf8(value.data);
  return value;
}

bool Win32RegistryBackend::WriteValue(const std::string& keyPath, const std::string& name,
                                      const RegistryValue& value) {
  return win32reg::WriteUserValue(
      keyPath, name, value.type,
      IsText(value.type) ? win32reg::Utf8ToUtf16Bytes(value.data) : value.data);
}

RegistryBackend& UserRegistry() {
  // Built on the first call; the language initializes it once even when threads race to it.
  static Win32RegistryBackend backend;
  return backend;
}
