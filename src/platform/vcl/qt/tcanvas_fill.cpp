#include "platform/vcl/tcanvas.h"

#include <QPainter>
#include <cstdlib>
#include <functional>

#include "platform/vcl/qt/canvas_surface.h"
#include "platform/vcl/qt/changed_rows.h"
#include "platform/vcl/qt/qt_color.h"

namespace vcl {

TCanvas::TCanvas(CanvasSurface& surface) : surface_(surface) {}

TCanvas::~TCanvas() = default;

void TCanvas::Fill(int left, int top, int width, int height, TColor color) {
  if (width <= 0 || height <= 0) return;
  const QRect area(left, top, width, height);
  const QRgb rgb = ToQColor(color).rgb();
  if (const QRegion* clip = surface_.Clip()) {
    // Inside painting the paint itself brings the image to the screen.
    if (FillRegion(surface_.Image(), *clip & area, rgb)) return;
  } else {
    // Outside painting only what changes is drawn and pushed to the screen. Rows the
    // surface keeps need no report; any it could not keep make the fill report.
    bool allKept = surface_.GathersRows();
    std::function<void(int)> beforeChange;
    if (allKept) {
      beforeChange = [this, &allKept](int imageRow) {
        allKept = surface_.RowWillChange(imageRow) && allKept;
      };
    }
    const auto changed =
        FillChangedRows(surface_.Image(), area, rgb, beforeChange, &surface_.Filled());
    if (changed) {
      if (!allKept && !changed->isEmpty()) surface_.Changed(*changed);
      return;
    }
  }
  {
    // Whole pixel cells in client coordinates: at a device pixel ratio of 2 each becomes a
    // sharp 2 x 2 block.
    QPainter painter(&surface_.Image());
    if (const QRegion* clip = surface_.Clip()) painter.setClipRegion(*clip);
    painter.fillRect(area, ToQColor(color));
  }
  surface_.Changed(area);
}

}  // namespace vcl
