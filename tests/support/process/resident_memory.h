// The memory this process keeps resident now, as the system counts it (VmRSS on Linux, the
// working set on Windows), in KiB; -1 when the system does not tell.
#pragma once

namespace test_support {

long ResidentKiB();

}  // namespace test_support
