// The settings store from the command line, for checks that another program (the system's
// own registry tool, or the other platform's build) reads what this one wrote.
//
//   sonabar_settings_tool save            save the settings a user would after changing the
//                                         calibration to "-18" and locking with "Hunter2"
//   sonabar_settings_tool digest HEX      print the stored form of the password HEX
//   sonabar_settings_tool verify STORED HEX
//                                         exit 0 when HEX unlocks the stored form STORED
//
// Passwords are given as the hex digits of their UTF-8 bytes, since a Windows program's
// command line comes in the system's ANSI code page.
#include <cstdio>
#include <exception>
#include <string>

#include "platform/registry/user_registry.h"
#include "settings/password_digest.h"
#include "settings/settings_store.h"

using namespace sonabar;

namespace {

std::string FromHex(const std::string& hex) {
  std::string text;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    text += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  try {
    if (command == "save" && argc == 2) {
      MeterSettings settings;
      LoadSettings(settings, UserRegistry());
      settings.cal = "-18";
      SaveSettings(settings, UserRegistry(), true, "Hunter2");
      return 0;
    }
    if (command == "digest" && argc == 3) {
      std::printf("%s\n", MakePasswordDigest(FromHex(argv[2])).c_str());
      return 0;
    }
    if (command == "verify" && argc == 4) {
      MeterSettings settings;
      settings.password = argv[2];
      return IsPasswordDigest(settings.password) && PasswordMatches(settings, FromHex(argv[3])) ? 0
                                                                                                : 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sonabar_settings_tool: %s\n", e.what());
    return 2;
  }
  std::fprintf(stderr, "usage: sonabar_settings_tool save | digest HEX | verify STORED HEX\n");
  return 2;
}
