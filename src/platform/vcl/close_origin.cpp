/*
 * Keeps one atomic mark for the whole process, so a close begun on one thread is seen from others.
 */
#include "platform/vcl/close_origin.h"

#include <atomic>

namespace vcl {

namespace {

std::atomic<bool> g_systemClose{false};

}  // namespace

void BeginSystemClose() { g_systemClose.store(true); }

bool SystemCloseBegun() { return g_systemClose.load(); }

void ForgetSystemClose() { g_systemClose.store(false); }

}  // namespace vcl
