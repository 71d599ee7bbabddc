// What a canvas draws on: the form's image, kept in a DIB section by its window.
#pragma once

#include "platform/vcl/vcl_types.h"

namespace vcl {

class CanvasSurface {
 public:
  virtual ~CanvasSurface() = default;
  // Fills client pixels [left, left + width) x [top, top + height) with `color`. Inside the
  // paint handler only the part being painted changes; elsewhere only the rows that really
  // change are pushed to the screen.
  virtual void FillClient(int left, int top, int width, int height, TColor color) = 0;
};

}  // namespace vcl
