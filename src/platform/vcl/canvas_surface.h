// What a canvas draws on: an image kept by its window, and the window's wish to know which
// part changed.
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>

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
};

}  // namespace vcl
