// Takes the right to write values away from everyone on a key of the current user, or gives
// it back, as an administrator's policy or another program might: for runs that need the
// registry to refuse a save.
//
//   key_access deny|allow KEY_PATH      (below HKEY_CURRENT_USER)
#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t* argv[]) {
  if (argc != 3 || (std::wcscmp(argv[1], L"deny") != 0 && std::wcscmp(argv[1], L"allow") != 0)) {
    std::fprintf(stderr, "usage: key_access deny|allow KEY_PATH\n");
    return 2;
  }
  // Everyone may do anything with the key; with "deny", setting a value is refused first.
  const wchar_t* rules =
      std::wcscmp(argv[1], L"deny") == 0 ? L"D:(D;;0x2;;;WD)(A;;KA;;;WD)" : L"D:(A;;KA;;;WD)";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(rules, SDDL_REVISION_1, &descriptor,
                                                            nullptr)) {
    std::fprintf(stderr, "key_access: the rules do not read (%lu)\n", GetLastError());
    return 1;
  }
  HKEY key = nullptr;
  LONG status = RegOpenKeyExW(HKEY_CURRENT_USER, argv[2], 0, WRITE_DAC, &key);
  if (status == ERROR_SUCCESS) {
    status = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor);
    RegCloseKey(key);
  }
  LocalFree(descriptor);
  if (status != ERROR_SUCCESS) {
    std::fprintf(stderr, "key_access: the key's rules could not be set (%ld)\n", status);
    return 1;
  }
  return 0;
}
