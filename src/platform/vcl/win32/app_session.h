// What the application object offers the rest of the Windows backend.
#pragma once

#include "platform/vcl/win32/windows_api.h"

namespace vcl {

// The program's icon from its resources (the first icon), large or small; null without one.
HICON ApplicationIcon(bool large);

// The user's session is ending: the main form is asked to close, as its close box does, and
// messages are handled until its close handshake has run; then the program ends with exit
// code 0. Windows ends the program anyway once this returns.
void EndSession();

}  // namespace vcl
