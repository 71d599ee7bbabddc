// A long run of the meter window on the scripted device, buffers returned as fast as the
// program takes them: the cycle must neither keep memory per buffer nor lose or free a buffer
// twice, however long it runs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/meter_window.h"
#include "platform/vcl/tapplication.h"
#include "support/driver/window_driver.h"
#include "support/meter/plain_boxes.h"
#include "support/meter/stereo_buffer.h"
#include "support/process/resident_memory.h"
#include "support/registry/memory_registry_backend.h"
#include "support/wavein/scripted_wavein.h"

#ifndef SONABAR_SOAK_BUFFERS
#define SONABAR_SOAK_BUFFERS 1000000
#endif

namespace sonabar {
namespace {

using namespace std::chrono_literals;
using test_support::ResidentKiB;

constexpr std::size_t kSoakBuffers = SONABAR_SOAK_BUFFERS;
// Enough buffers for every lazy allocation (fonts, canvas, event queues) to have happened.
constexpr std::size_t kWarmUpBuffers = 2000;
// Room for allocator noise; a leak of even 8 bytes a buffer would be 8 MB over a million.
constexpr long kRssSlackKiB = 2048;

// Counts the cycle's drawing and hands it on to the window's own face, which exists only
// once the window does; the cycle runs only after that.
class CountingDisplay final : public CycleDisplay {
 public:
  void DrawOn(CycleDisplay& inner) { inner_ = &inner; }
  bool HoldDown() override { return inner_->HoldDown(); }
  void ShowReadings(double left, double right) override { inner_->ShowReadings(left, right); }
  void LampOn() override { inner_->LampOn(); }
  void LampOff() override { inner_->LampOff(); }
  void DrawBars(std::int32_t left, std::int32_t right) override {
    bars += 2;
    inner_->DrawBars(left, right);
  }
  void DrawMarker(Channel channel, std::int32_t height) override {
    inner_->DrawMarker(channel, height);
  }

  std::size_t bars = 0;  // two a cycle, left and right

 private:
  CycleDisplay* inner_ = nullptr;
};

// Loud, overloading, quiet and silent buffers in turn, so the bars rise, decay, hold peaks
// and light the lamp over and over.
std::vector<ScriptedBuffer> Programme() {
  return {
      {Constant(16384, -8192)}, {Constant(32767, -32768)}, {Constant(300, 40)}, {Constant(0, 0)}};
}

TEST(MeterSoak, LongRunKeepsMemoryFlatAndReleasesEveryBufferOnce) {
  ScriptedWaveIn device;
  device.KeepCallLog(false);
  MemoryRegistryBackend registry;
  PlainBoxes boxes;
  CountingDisplay display;

  vcl::Application->Initialize();
  vcl::Application->SetTitle("Sonabar");
  TForm1* form = nullptr;
  vcl::Application->CreateForm(form, MeterWindowParts{registry, boxes, display});
  display.DrawOn(form->Face);

  const auto script = Programme();
  long rssStart = 0;
  long rssEnd = 0;
  double seconds = 0;
  bool played = false;
  // Plays the programme, then asks the program to close as the desktop would; a device that
  // stops taking buffers ends the run early and the checks below tell.
  std::thread driver([&] {
    if (device.WaitForQueued(3, 10s)) {
      device.Play(script, 0ns, kWarmUpBuffers / script.size());
      if (device.WaitForPlayback(60s)) {
        rssStart = ResidentKiB();
        const auto start = std::chrono::steady_clock::now();
        device.Play(script, 0ns, kSoakBuffers / script.size());
        played = device.WaitForPlayback(30min);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Let the last buffer's cycle queue its replacement before the close request.
        device.WaitForQueued(3, 10s);
        std::this_thread::sleep_for(50ms);
        rssEnd = ResidentKiB();
      }
    }
    vcl_test::RequestCloseFromOutside();
  });
  // The application owns the window and destroys it as the run ends: no use of `form` after.
  vcl::Application->Run();
  driver.join();

  ASSERT_TRUE(played) << "the playback did not finish";
  const std::size_t returned = device.PlayedCount() - device.LostCount();
  EXPECT_EQ(device.LostCount(), 0u) << "a zero-period playback waits for a queued buffer";
  EXPECT_EQ(returned, kWarmUpBuffers + kSoakBuffers - kSoakBuffers % script.size());

  // Every buffer ever added came back once, was measured once and taken back once; the three
  // the close handed back were not replaced.
  const std::size_t added = device.CallCount(WaveInCall::AddBuffer);
  EXPECT_EQ(added, returned + 3);
  EXPECT_EQ(device.CallCount(WaveInCall::PrepareHeader), added);
  EXPECT_EQ(device.CallCount(WaveInCall::UnprepareHeader), added);
  EXPECT_EQ(display.bars, 2 * added);
  EXPECT_EQ(device.QueuedBuffers(), 0u);
  EXPECT_EQ(device.CallCount(WaveInCall::Close), 1u);

  std::printf(
      "soak: %zu buffers in %.1f s (%.0f a second); VmRSS %ld KiB at the start, %ld at "
      "the end\n",
      returned - kWarmUpBuffers, seconds, static_cast<double>(kSoakBuffers) / seconds, rssStart,
      rssEnd);
  RecordProperty("buffers", static_cast<int>(returned - kWarmUpBuffers));
  RecordProperty("rss_start_kib", static_cast<int>(rssStart));
  RecordProperty("rss_end_kib", static_cast<int>(rssEnd));
#ifdef SONABAR_SOAK_SANITIZED
  // Freed blocks wait in the sanitizer's quarantine, so resident memory grows by design
  // there; LeakSanitizer checks at exit that nothing is kept instead.
#else
  ASSERT_GT(rssStart, 0);
  EXPECT_LE(rssEnd - rssStart, kRssSlackKiB) << "resident memory grew over the run";
#endif
}

}  // namespace
}  // namespace sonabar
