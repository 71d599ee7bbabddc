#include "platform/registry/settings_place_words.h"

SystemNote SettingsPlaceNote() {
  return {"XDG_CONFIG_HOME", "where the settings file sonabar/settings.reg is kept (~/.config)"};
}
