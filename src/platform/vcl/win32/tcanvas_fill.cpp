/*
 * Forwards solid rectangle fills to the surface given at construction, dropping those whose width
 * or height is zero or negative.
 */
#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/tcanvas.h"
#include "platform/vcl/win32/canvas_surface.h"

namespace vcl {

TCanvas::TCanvas(CanvasSurface& surface) : surface_(surface) {}

TCanvas::~TCanvas() = default;

void TCanvas::Fill(int left, int top, int width, int height, TColor color) {
  if (width <= 0 || height <= 0) return;
  surface_.FillClient(left, top, width, height, color);
}

}  // namespace vcl
