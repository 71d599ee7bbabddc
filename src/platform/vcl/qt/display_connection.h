// The toolkit's connection to the desktop's display.
#pragma once

#include <QApplication>
#include <memory>

namespace vcl {

// Starts the toolkit on the desktop's display. The meter places its window and keeps it on
// top, which only X11 lets a client do, so where an X server answers (XWayland included) it
// is preferred to Wayland, unless the user chose a platform with QT_QPA_PLATFORM.
// Without a usable display it says so in one line on standard error and ends the program
// with exit code 1, instead of the toolkit's abort.
std::unique_ptr<QApplication> ConnectToDisplay(int& argc, char** argv);

// Whether the window system lets the program place its windows and tell where they are;
// a Wayland compositor does neither.
bool WindowsPlaceable();

}  // namespace vcl
