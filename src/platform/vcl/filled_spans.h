// What the fills know the form's image to hold. The meter fills the same bar columns on every
// buffer, mostly with the colours they already have; reading those rows back to find that
// out touches the whole bar area, cold after the 25 ms the program slept. A block of rows
// that the last fills left in one colour needs no reading, as long as every write to the
// image goes through the fills that keep this record, or forgets it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vcl {

class FilledSpans {
 public:
  // Something else wrote to the image, or it is another image: nothing is known any more.
  void Forget() { blocks_.clear(); }

  // Calls visit(first, end) for each run of device rows in [top, bottom) not known to hold
  // `pixel` across columns [from, from + width), top to bottom.
  template <typename Visit>
  void ForUnknownRows(int from, int width, int top, int bottom, std::uint32_t pixel,
                      Visit visit) const {
    int row = top;
    while (row < bottom) {
      int next = bottom;
      bool known = false;
      for (const Block& b : blocks_) {
        if (b.from != from || b.width != width || b.pixel != pixel || b.bottom <= row) continue;
        if (b.top <= row) {
          // Blocks of one span and colour never overlap: this one ends the known run.
          next = b.bottom;
          known = true;
          break;
        }
        next = std::min(next, b.top);
      }
      next = std::min(next, bottom);
      if (!known) visit(row, next);
      row = next;
    }
  }

  // Rows [top, bottom) now hold `pixel` across [from, from + width): what other blocks said
  // of those pixels in another colour is forgotten.
  void Filled(int from, int width, int top, int bottom, std::uint32_t pixel);

 private:
  struct Block {
    int from = 0;
    int width = 0;
    int top = 0;
    int bottom = 0;
    std::uint32_t pixel = 0;
  };
  // A buffer leaves about three blocks per zone band and marker; more means something else
  // is drawing, and the oldest are let go.
  static constexpr std::size_t kMostBlocks = 64;

  std::vector<Block> blocks_;
  // Where Filled builds the next list: kept between fills, so a fill allocates nothing.
  std::vector<Block> spare_;
};

}  // namespace vcl
