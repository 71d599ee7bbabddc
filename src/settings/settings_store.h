// Loading and saving MeterSettings under HKEY_CURRENT_USER\Software\Halvane\Sonabar\.
//
// The program passes UserRegistry() (platform/registry/user_registry.h); tests pass a store
// of their own, a settings file or the system registry.
#pragma once

#include <string>

#include "platform/registry/registry_backend.h"
#include "settings/meter_settings.h"

namespace sonabar {

inline constexpr const char* kSettingsKey = "Software\\Halvane\\Sonabar\\";

// Resets `settings` to its initial values, then reads the seventeen values and, after them,
// "input" and "mode"; each one that is missing or unreadable takes its fallback, and a key
// that cannot be opened leaves the initial values. Finally an empty `cal` becomes " 0" and an
// empty `decay` "2". Never raises. False when the key could not be opened: the store cannot
// be used (for the settings file: it is no regular file, too large, in an encoding it would
// not write back the same, or locked by another program for too long), and the program
// leaves it alone.
bool LoadSettings(MeterSettings& settings, RegistryBackend& registry);

// Writes the twelve setting values, then the password and "Locked" = `lockState`, then the
// input and the way of measuring ("input", "mode"). With the lock on, no password set and a
// non-empty `newPasswordText`, that text's digest becomes the password; a password kept in
// the clear is replaced by its digest. A value that cannot be written raises
// ERegistryException ("Failed to set data for '<name>'") and ends the save there: earlier
// values stay written, later ones are not. All sixteen go to the store as one update, so the
// settings file takes all of them or none. Slow (the digest, the file's sync): the dialog
// runs it beside its message loop.
void SaveSettings(MeterSettings& settings, RegistryBackend& registry, bool lockState,
                  const std::string& newPasswordText);

// Writes "left" and "top" from the window's current edges, then "showMS", as one update.
// Raises as SaveSettings does.
void SavePosition(const MeterSettings& settings, RegistryBackend& registry, int left, int top);

}  // namespace sonabar
