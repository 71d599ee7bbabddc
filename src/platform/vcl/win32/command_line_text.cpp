#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/command_line_text.h"

namespace vcl {

namespace {

bool Redirected(HANDLE standard) {
  return standard != nullptr && standard != INVALID_HANDLE_VALUE &&
         GetFileType(standard) != FILE_TYPE_CHAR;
}

// False when the program was not started from a console, or it could not be written to.
bool WriteToStartingConsole(const std::string& text, bool mistake) {
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;
  // Output redirected to a file or a pipe takes the text as it is.
  const HANDLE standard = GetStdHandle(mistake ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (Redirected(standard)) {
    DWORD written = 0;
    return WriteFile(standard, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) !=
           FALSE;
  }
  // A window program gets no handles of the console it attaches to: open the screen itself.
  const HANDLE console =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) return false;
  const std::wstring wide = win32::Wide(text);
  DWORD written = 0;
  const BOOL wrote =
      WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  CloseHandle(console);
  return wrote != FALSE;
}

}  // namespace

void ShowCommandLineText(const std::string& text, const std::string& title, bool mistake) {
  if (WriteToStartingConsole(text, mistake)) return;
  std::string shown = text;
  while (!shown.empty() && shown.back() == '\n') shown.pop_back();
  MessageBoxW(nullptr, win32::Wide(shown).c_str(), win32::Wide(title).c_str(),
              MB_OK | (mistake ? MB_ICONERROR : MB_ICONINFORMATION));
}

}  // namespace vcl
