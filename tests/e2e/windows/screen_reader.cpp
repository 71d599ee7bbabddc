// What a screen reader hears from a running meter, asked from another process as Narrator
// and NVDA ask: each control of the window whose caption is the first argument is asked for
// its client object, and its name and value are printed, one "name: value" line each, in the
// order of the window's children. Exit code 1 when no such window is found.
//
//   screen_reader.exe " Sonabar"
#include <oleacc.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/text/utf16.h"

namespace {

// A string the accessibility interface returned (null for none), in our UTF-8.
std::string Narrow(const wchar_t* text) {
  return text == nullptr ? std::string() : Utf16ToUtf8(text);
}

BOOL CALLBACK Speak(HWND control, LPARAM) {
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                        __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&object)))) {
    std::printf("(no object)\n");
    return TRUE;
  }
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  BSTR value = nullptr;
  object->get_accName(self, &name);
  object->get_accValue(self, &value);
  std::printf("%s: %s\n", Narrow(name).c_str(), Narrow(value).c_str());
  SysFreeString(name);
  SysFreeString(value);
  object->Release();
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: screen_reader.exe CAPTION\n");
    return 2;
  }
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const HWND window = FindWindowA(nullptr, argv[1]);
  if (window == nullptr) {
    std::fprintf(stderr, "no window \"%s\"\n", argv[1]);
    return 1;
  }
  EnumChildWindows(window, Speak, 0);
  std::fflush(stdout);
  CoUninitialize();
  return 0;
}
