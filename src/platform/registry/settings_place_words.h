// Where this system keeps the user's settings, in its own words, for the program's help.
#pragma once

#include "platform/system_note.h"

SystemNote SettingsPlaceNote();
