// Measures the device against the sound server: buffers per second over a run (ideal
// 44100 / 1100 = 40.09), the spacing of their messages, and the server's own view of the
// record stream's latency. Prints figures; it fails only when recording does not work.
//
// Run under the private-server fixture (PULSE_SERVER, SONABAR_PULSE_DIR and
// SONABAR_PRIVATE_PULSE set), or against any server with SONABAR_PULSE_DIR unset.
//
//   wavein_rate [SECONDS [LOWEST HIGHEST]]   fails too when the rate is outside the bounds
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "message_window.h"
#include "platform/wavein/wavein.h"
#include "wave_buffer.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

bool PlayTone() {
  const char* script = std::getenv("SONABAR_PRIVATE_PULSE");
  const char* folder = std::getenv("SONABAR_PULSE_DIR");
  if (script == nullptr || folder == nullptr) return true;
  const std::string command = std::string("'") + script + "' tone '" + folder + "' -6";
  return std::system(command.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  if (!PlayTone()) {
    std::fprintf(stderr, "wavein_rate: the tone did not start\n");
    return 1;
  }
  DeviceWindow window;
  const WAVEFORMATEX format = MeterFormat();
  HWAVEIN device = nullptr;
  if (const MMRESULT result =
          waveInOpen(&device, 0, &format, window.Callback(), 0, CALLBACK_WINDOW);
      result != MMSYSERR_NOERROR) {
    std::fprintf(stderr, "wavein_rate: waveInOpen failed with %u\n", result);
    return 1;
  }
  std::map<WAVEHDR*, std::unique_ptr<WaveBuffer>> held;
  const auto queue = [&] {
    auto buffer = QueueBuffer(device);
    if (buffer == nullptr) return false;
    held.emplace(&buffer->header, std::move(buffer));
    return true;
  };
  for (int i = 0; i < 3; ++i) {
    if (!queue()) return 1;
  }
  waveInStart(device);

  // The first message marks the start, so the figure is not skewed by the stream's start-up.
  std::vector<Clock::time_point> arrivals;
  std::string latency;
  const auto run =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  while (arrivals.empty() || Clock::now() - arrivals.front() < run) {
    const auto message = window.NextData(2s);
    if (!message) {
      std::fprintf(stderr, "wavein_rate: no buffer for two seconds\n");
      return 1;
    }
    arrivals.push_back(Clock::now());
    waveInUnprepareHeader(device, message->Header(), sizeof(WAVEHDR));
    held.erase(message->Header());
    if (!queue()) return 1;
#if !defined(_WIN32)
    if (arrivals.size() == 200 && latency.empty()) {
      // The server's view in steady state: the latency the source was configured to for
      // our fragments bounds how long a buffer's last sample waits before it is sent.
      if (FILE* pipe = popen("pactl list sources | grep -E 'Name:|Latency:'", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, pipe) != nullptr) latency += line;
        pclose(pipe);
      }
    }
#endif
  }
  waveInReset(device);
  while (auto message = window.NextData(0ms)) {
    waveInUnprepareHeader(device, message->Header(), sizeof(WAVEHDR));
    held.erase(message->Header());
  }
  waveInClose(device);

  const double span = std::chrono::duration<double>(arrivals.back() - arrivals.front()).count();
  const double rate = static_cast<double>(arrivals.size() - 1) / span;
  // The device's own pace: the slope of arrival time over buffer number, fitted to every
  // arrival, so that one late message at either end (a busy machine) does not move it.
  double meanIndex = 0, meanTime = 0;
  for (std::size_t i = 0; i < arrivals.size(); ++i) {
    meanIndex += static_cast<double>(i);
    meanTime += std::chrono::duration<double>(arrivals[i] - arrivals.front()).count();
  }
  meanIndex /= static_cast<double>(arrivals.size());
  meanTime /= static_cast<double>(arrivals.size());
  double covariance = 0, variance = 0;
  for (std::size_t i = 0; i < arrivals.size(); ++i) {
    const double di = static_cast<double>(i) - meanIndex;
    covariance +=
        di * (std::chrono::duration<double>(arrivals[i] - arrivals.front()).count() - meanTime);
    variance += di * di;
  }
  const double fittedRate = variance > 0 && covariance > 0 ? variance / covariance : 0;
  std::vector<double> gaps;
  for (std::size_t i = 1; i < arrivals.size(); ++i) {
    gaps.push_back(Milliseconds(arrivals[i] - arrivals[i - 1]));
  }
  std::sort(gaps.begin(), gaps.end());
  double sum = 0;
  for (double gap : gaps) sum += gap;
  const double mean = sum / static_cast<double>(gaps.size());
  const auto percentile = [&](double p) {
    return gaps[std::min(gaps.size() - 1,
                         static_cast<std::size_t>(p * static_cast<double>(gaps.size())))];
  };
  std::printf("buffers: %zu in %.2f s = %.2f per second (ideal 40.09)\n", arrivals.size() - 1, span,
              rate);
  std::printf(
      "spacing of messages, ms: mean %.2f, min %.2f, median %.2f, p99 %.2f, max %.2f "
      "(one buffer is 24.94)\n",
      mean, gaps.front(), percentile(0.5), percentile(0.99), gaps.back());
  std::printf("sound server's sources:\n%s", latency.c_str());
  std::printf("buffers per second fitted to every arrival: %.2f\n", fittedRate);
  if (argc > 3 && (fittedRate < std::atof(argv[2]) || fittedRate > std::atof(argv[3]))) {
    std::fprintf(stderr, "wavein_rate: %.2f buffers per second is outside %s to %s\n", fittedRate,
                 argv[2], argv[3]);
    return 1;
  }
  return held.empty() ? 0 : 1;
}
