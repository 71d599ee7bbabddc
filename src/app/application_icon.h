// The program's icon: a small picture of the meter, 32 x 32 in 16 colours, built into the
// program so that it is found wherever the program runs from.
#pragma once

namespace sonabar {

inline constexpr const char* kApplicationIconPath = ":/icons/sonabar.png";

// Makes it the icon of every window of the program.
void UseApplicationIcon();

}  // namespace sonabar
