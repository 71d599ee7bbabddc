// clang-format off
#include <windows.h>
#include <psapi.h>
// clang-format on

#include "support/process/resident_memory.h"

namespace test_support {

long ResidentKiB() {
  PROCESS_MEMORY_COUNTERS counters = {};
  // The call reads the structure's size from cb, so it is set first; 5242880 bytes come back as
  // 5120.
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1;
  return static_cast<long>(counters.WorkingSetSize / 1024);
}

}  // namespace test_support
