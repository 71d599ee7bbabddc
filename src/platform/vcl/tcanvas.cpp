/*
 * Turns filled rectangles and pen lines into solid fills on a surface's form image. FillRect and
 * LineTo both end in Fill, which chooses where the pixels go; MoveTo and LineTo share the pen
 * position.
 */
#include "platform/vcl/tcanvas.h"

#include <cstdlib>

#include "platform/vcl/canvas_surface.h"

namespace vcl {

TCanvas::TCanvas(CanvasSurface& surface) : surface_(surface) {}

TCanvas::~TCanvas() = default;

void TCanvas::Fill(int left, int top, int width, int height, TColor color) {
  // An inverted or empty rectangle ends here, so FillRect need not order its edges.
  if (width <= 0 || height <= 0) return;
  const TRect area{left, top, left + width, top + height};
  FormImage* image = surface_.Image();
  if (image == nullptr) {
    surface_.FillOtherwise(area, color);
    return;
  }
  const std::uint32_t pixel = surface_.PixelOf(color);
  // While a paint clip is set, only the image is filled, within the clip, and nothing is pushed
  // from here.
  if (const std::vector<PixelRect>* clip = surface_.PaintClip()) {
    image->FillWithin(area, pixel, *clip);
    return;
  }
  // Rows the open batch keeps are pushed when it ends.
  const PixelRect changed = image->Fill(area, pixel);
  if (!changed.Empty()) surface_.Push(changed);
}

void TCanvas::FillRect(const TRect& rect) {
  Fill(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top, brush_.Color());
}

void TCanvas::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void TCanvas::LineTo(int x, int y) {
  const int fromX = penX_;
  const int fromY = penY_;
  // The pen moves before the style is checked, so a psClear line still shifts the start of the
  // next one.
  MoveTo(x, y);
  if (pen_.Style() == psClear) return;
  const TColor color = pen_.Color();
  if (fromY == y) {
    if (x > fromX) Fill(fromX, y, x - fromX, 1, color);
    // Leftwards the span starts at x + 1 to leave out the end point: from 10 to 4 it fills 5 to
    // 10.
    if (x < fromX) Fill(x + 1, y, fromX - x, 1, color);
    return;
  }
  if (fromX == x) {
    if (y > fromY) Fill(x, fromY, 1, y - fromY, color);
    if (y < fromY) Fill(x, y + 1, 1, fromY - y, color);
    return;
  }
  // Bresenham, every point but the last.
  const int dx = std::abs(x - fromX);
  const int dy = -std::abs(y - fromY);
  const int stepX = fromX < x ? 1 : -1;
  const int stepY = fromY < y ? 1 : -1;
  int error = dx + dy;
  int px = fromX;
  int py = fromY;
  // From (0,0) to (3,1) the error starts at 2 and the points drawn are (0,0), (1,0) and (2,1).
  while (px != x || py != y) {
    Fill(px, py, 1, 1, color);
    const int doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      px += stepX;
    }
    if (doubled <= dx) {
      error += dx;
      py += stepY;
    }
  }
}

}  // namespace vcl
