// Who asked the program to close. The user at the close box is there to answer a box; the
// system (a signal from a service manager or a terminal, the end of the session) is not: it
// waits for the program to end, and a box would hold the close up for ever.
#pragma once

namespace vcl {

// Marks the close now beginning as asked for by the system. The mark stays until the
// application shuts down: once the system has asked, the program is ending. Safe from any
// thread (Windows sends the console's close requests on one of their own).
void BeginSystemClose();
bool SystemCloseBegun();
// The application has shut down: a later run in the same process (tests) starts unmarked.
void ForgetSystemClose();

}  // namespace vcl
