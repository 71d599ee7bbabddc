#include "app/readings_trace.h"

#include <cstdio>
#include <cstdlib>

#include "metering/number_text.h"

namespace sonabar {

ReadingsTrace::ReadingsTrace(CycleDisplay& inner, char decimalSeparator)
    : inner_(inner), decimalSeparator_(decimalSeparator) {}

bool ReadingsTrace::Requested() { return std::getenv("SONABAR_TRACE_READINGS") != nullptr; }

void ReadingsTrace::ShowReadings(double left, double right) {
  inner_.ShowReadings(left, right);
  std::fprintf(stderr, "readings [%s] [%s]\n", ReadoutText(left, decimalSeparator_).c_str(),
               ReadoutText(right, decimalSeparator_).c_str());
}

}  // namespace sonabar
