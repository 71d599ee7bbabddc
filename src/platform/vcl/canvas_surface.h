// What a canvas draws on: the form's image, kept by its window, which shows it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/vcl/form_image.h"
#include "platform/vcl/tcanvas.h"
#include "platform/vcl/vcl_types.h"

namespace vcl {

class CanvasSurface {
 public:
  virtual ~CanvasSurface() = default;
  // The image at the window's size and scale, or none when the backend cannot write it a
  // pixel at a time (a fractional device pixel ratio of the toolkit's): then FillOtherwise
  // draws.
  virtual FormImage* Image() = 0;
  // The image's pixel of a colour.
  virtual std::uint32_t PixelOf(TColor color) const = 0;
  // While the paint handler runs: the device rectangles being painted, which drawing stays
  // inside and the paint copies to the screen afterwards. None outside painting.
  virtual const std::vector<PixelRect>* PaintClip() const = 0;
  // Device pixels that changed outside painting and should reach the screen.
  virtual void Push(const PixelRect& changed) = 0;
  // Fills client pixels `area` by the toolkit's own means, inside the paint's clip while
  // painting, and brings them to the screen.
  virtual void FillOtherwise(const TRect& area, TColor color) = 0;
};

}  // namespace vcl
