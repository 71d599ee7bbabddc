// What the command line asked for (the help, the version) or got wrong (an argument the
// program does not know), told before any window exists, as this system's programs tell it.
#pragma once

#include <string>

namespace vcl {

// Linux prints `text` to standard output, or to standard error for a mistake. Windows writes
// it to the console the program was started from, when there is one (or to where that
// console's standard output or error was redirected); a program started from the desktop has
// none, and shows it in a box with `title` as caption and the information icon, or the error
// icon for a mistake.
void ShowCommandLineText(const std::string& text, const std::string& title, bool mistake);

}  // namespace vcl
