/*
 * Gives the Windows sentence on where the settings are kept.
 */
#include "platform/registry/settings_place_words.h"

SystemNote SettingsPlaceNote() {
  return {"",
          "The settings are kept in the registry under "
          "HKEY_CURRENT_USER\\Software\\Halvane\\Sonabar."};
}
