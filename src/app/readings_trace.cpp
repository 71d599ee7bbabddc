/*
 * Forwards readings to the wrapped display first, then prints them as text; printing is
 * unconditional here, so Requested() is for the creator to ask beforehand.
 */
#include "app/readings_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "metering/number_text.h"

namespace sonabar {

ReadingsTrace::ReadingsTrace(CycleDisplay& inner, char decimalSeparator)
    : inner_(inner), decimalSeparator_(decimalSeparator) {
  const char* mode = std::getenv("SONABAR_TRACE_READINGS");
  // Decided once per object: only the exact text "times" adds the clock, and another value gives
  // plain lines.
  withTimes_ = mode != nullptr && std::strcmp(mode, "times") == 0;
}

bool ReadingsTrace::Requested() { return std::getenv("SONABAR_TRACE_READINGS") != nullptr; }

void ReadingsTrace::ShowReadings(double left, double right) {
  inner_.ShowReadings(left, right);
  const std::string l = ReadoutText(left, decimalSeparator_);
  const std::string r = ReadoutText(right, decimalSeparator_);
  if (!withTimes_) {
    std::fprintf(stderr, "readings [%s] [%s]\n", l.c_str(), r.c_str());
    return;
  }
  // Counted from the clock's own epoch, so only differences matter: t=1234.5 then t=1284.5 is a 50
  // ms gap.
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  std::fprintf(stderr, "readings [%s] [%s] t=%.1f\n", l.c_str(), r.c_str(),
               std::chrono::duration<double, std::milli>(now).count());
}

// Only printed, not passed on to inner_.
void ReadingsTrace::InputConnection(bool connected) {
  std::fprintf(stderr, "input %s\n", connected ? "connected" : "not connected");
}

}  // namespace sonabar
