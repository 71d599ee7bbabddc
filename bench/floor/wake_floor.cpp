// Wakes once per meter buffer (1100 frames at 44100 frames a second) and does nothing else,
// until it is killed: the least any program woken at the meter's rate can cost.
#include <chrono>
#include <thread>

int main() {
  using Clock = std::chrono::steady_clock;
  constexpr auto kBufferPeriod = std::chrono::nanoseconds(1'000'000'000LL * 1100 / 44100);
  // Kept from the planned times, as the meter's schedule is, so lateness does not add up.
  auto wake = Clock::now();
  for (;;) {
    wake += kBufferPeriod;
    std::this_thread::sleep_until(wake);
  }
}
