// Where the user's settings live: the per-user .reg file on Linux, HKEY_CURRENT_USER itself
// on Windows. Resolved at first use and kept for the rest of the run.
#pragma once

#include "platform/registry/registry_backend.h"

RegistryBackend& UserRegistry();
