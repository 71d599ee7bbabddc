// What the plain fills know an image to hold. The meter fills the same bar columns on every
// buffer, mostly with the colours they already have; reading those rows back to find that
// out touches the whole bar area, cold after the 25 ms the program slept. A block of rows
// that the last fills left in one colour, with nothing else written to the image since, needs
// no reading.
#pragma once

#include <QImage>
#include <QRgb>
#include <QtGlobal>
#include <algorithm>
#include <vector>

namespace vcl {

class FilledSpans {
 public:
  // Before a fill reaches for the image's pixels: forgets everything when anything else has
  // written to the image (or it is another image) since the last fill was sealed.
  void Check(const QImage& image);

  // Calls visit(first, end) for each run of device rows in [top, bottom) not known to hold
  // `pixel` across columns [from, from + width), top to bottom.
  template <typename Visit>
  void ForUnknownRows(int from, int width, int top, int bottom, QRgb pixel, Visit visit) const {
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
  void Filled(int from, int width, int top, int bottom, QRgb pixel);

  // After the fill: the image as the fill left it, which the next Check compares with.
  void Seal(const QImage& image) { key_ = image.cacheKey(); }

 private:
  struct Block {
    int from = 0;
    int width = 0;
    int top = 0;
    int bottom = 0;
    QRgb pixel = 0;
  };
  // A buffer leaves about three blocks per zone band and marker; more means something else
  // is drawing, and the oldest are let go.
  static constexpr std::size_t kMostBlocks = 64;

  std::vector<Block> blocks_;
  // Where Filled builds the next list: kept between fills, so a fill allocates nothing.
  std::vector<Block> spare_;
  qint64 key_ = 0;
};

}  // namespace vcl
