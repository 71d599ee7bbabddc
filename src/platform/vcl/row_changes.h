// Which rows of the form's image a batch of drawing really changed. The meter draws each
// buffer in layers (a bar over its peak marker, then the marker again), so a row may change
// and change back within one buffer; only rows that end up different need to reach the
// screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/vcl/pixel_block.h"

namespace vcl {

class RowChanges {
 public:
  void Begin();
  bool Active() const { return active_; }
  // Before the first change to image row `y` in this batch: keeps the row as it was. False
  // when the batch already keeps as many rows as it may (a redraw of most of the window): the
  // caller then reports that change as a plain change.
  bool Save(const PixelBlock& image, int y);
  // The image was made anew: what was kept no longer compares.
  void Drop() { saved_ = 0; }
  // Ends the batch: for each kept row that now differs from what was kept, the part from its
  // first to its last differing pixel.
  const std::vector<PixelRect>& End(const PixelBlock& image);

  // A buffer of the meter changes a few rows; the kept rows' storage stays for the next
  // batch, so it is bounded.
  static constexpr std::size_t kMostRows = 64;

 private:
  bool active_ = false;
  // The rows kept in this batch, in the order they were first changed.
  std::vector<int> rows_;
  std::size_t saved_ = 0;
  // Their pixels, one image row after another; the storage stays for the next batch.
  std::vector<std::uint32_t> pixels_;
  int width_ = 0;
  std::vector<PixelRect> changed_;
};

}  // namespace vcl
