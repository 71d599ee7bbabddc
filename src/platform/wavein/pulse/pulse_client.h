// How every connection of ours meets the sound server, whether it records or only asks.
#pragma once

#include <pulse/context.h>
#include <pulse/proplist.h>
#include <pulse/sample.h>
#include <pulse/timeval.h>

// A server that accepts the connection but stops answering must not hang the program.
inline constexpr pa_usec_t kServerTimeout = 5 * PA_USEC_PER_SEC;
inline constexpr char kApplicationName[] = "Sonabar";

// The properties that name the program to the server and its users' mixers; the caller
// frees them.
pa_proplist* NamedProperties();

// A context named as the program, on `api`; null when it cannot be made.
pa_context* NewNamedContext(pa_mainloop_api* api);

// Starts connecting to the default server, never starting one: a meter should not start a
// sound server of its own, least of all as another user's, and a missing server is reported
// at once. False when the attempt failed outright.
bool StartConnecting(pa_context* context);
