// What a canvas draws on: an image kept by its window, and the window's wish to know which
// part changed.
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>

#include "platform/vcl/qt/filled_spans.h"

namespace vcl {

class CanvasSurface {
 public:
  virtual ~CanvasSurface() = default;
  // The image, sized to the client area at the window's device pixel ratio.
  virtual QImage& Image() = 0;
  // While the paint handler runs, drawing stays inside the part being painted.
  virtual const QRegion* Clip() const = 0;
  // A part of the image changed and should reach the screen.
  virtual void Changed(const QRect& rect) = 0;
  // Whether the surface is gathering changes row by row: then a plain fill reports each
  // image row before it first changes it, instead of calling Changed, and only the rows
  // that end up different reach the screen. A row the surface could not keep (false) makes
  // the fill report its change with Changed after all.
  virtual bool GathersRows() const = 0;
  virtual bool RowWillChange(int imageRow) = 0;
  // What the fills from code know of the image's rows.
  virtual FilledSpans& Filled() = 0;
};

}  // namespace vcl
