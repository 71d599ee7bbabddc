/*
 * Finds the VmRSS line in the kernel's status text for this process and returns its number.
 */
#include <fstream>
#include <sstream>
#include <string>

#include "support/process/resident_memory.h"

namespace test_support {

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) {
      // The six-character label is cut off; extraction skips the blanks.
      std::istringstream fields(line.substr(6));
      long kib = 0;
      fields >> kib;
      return kib;
    }
  }
  return -1;
}

}  // namespace test_support
