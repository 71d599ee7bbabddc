// The input the meter records, in this system's own words, for the program's help.
#pragma once

#include <string>

#include "platform/system_note.h"

// What "shows the level of" goes on with; it may break the line.
std::string MeteredInputWords();
// How the user meters another input.
SystemNote OtherInputNote();
