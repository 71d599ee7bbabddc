// The meter's drawing for one recorded buffer, on the offscreen platform: the readouts, the
// lamp, both bars and both marker lines, alone and with the toolkit's repaint that brings
// them to the window; and one full paint of the face.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QtGlobal>
#include <memory>
#include <string>

#include "display/meter_display.h"
#include "platform/vcl/tapplication.h"
#include "platform/vcl/tform.h"

namespace sonabar {
namespace {

// A meter window and its display, shown and painted once, for the whole run.
struct Meter {
  static bool StartOffscreen() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    vcl::Application->Initialize();
    return true;
  }

  Meter() {
    form.SetBorderStyle(vcl::bsDialog);
    form.SetClientWidth(120);
    form.SetClientHeight(387);
    form.SetColor(vcl::clGray);
    form.SetCaption(kMeterCaption);
    form.Show();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  }

  // Before any window: the platform is chosen once, when the toolkit starts.
  bool started = StartOffscreen();
  bool amber = true;
  bool onTop = false;
  bool dbScale = true;
  std::string cal = "0";
  std::string decay = "2";
  vcl::TColor barColour = 0x40FF00;
  MeterState state;
  vcl::TForm form;
  MeterDisplay display{
      form, state, FaceSettings{amber, onTop, dbScale, cal, decay, barColour, barColour}, {}, '.'};
};

Meter& TheMeter() {
  static Meter meter;
  return meter;
}

// What the cycle asks of the display for one buffer; the bars move as with music.
void DrawOneBuffer(Meter& meter, int step) {
  const int left = 60 + (step * 7) % 190;
  const int right = 40 + (step * 11) % 210;
  MeterDisplay& display = meter.display;
  display.ShowReadings(-6.0, -8.5);
  display.LampOff();
  display.DrawBars(left, right);
  display.DrawMarker(Channel::kLeft, 250);
  display.DrawMarker(Channel::kRight, 252);
}

void BM_DrawOneBuffer(benchmark::State& run) {
  Meter& meter = TheMeter();
  int step = 0;
  for (auto _ : run) DrawOneBuffer(meter, ++step);
  // The repaints asked for are not part of the drawing; drop them outside the timing.
  QCoreApplication::processEvents();
}
BENCHMARK(BM_DrawOneBuffer);

void BM_DrawOneBufferAndRepaintWindow(benchmark::State& run) {
  Meter& meter = TheMeter();
  int step = 0;
  for (auto _ : run) {
    DrawOneBuffer(meter, ++step);
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_DrawOneBufferAndRepaintWindow);

void BM_PaintFace(benchmark::State& run) {
  Meter& meter = TheMeter();
  for (auto _ : run) {
    meter.form.Invalidate();
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_PaintFace);

}  // namespace
}  // namespace sonabar

BENCHMARK_MAIN();
