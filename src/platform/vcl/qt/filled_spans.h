// What the plain fills know an image's rows to hold. The meter fills the same bar columns on
// every buffer, mostly with the colours they already have; reading those rows back to find
// that out touches the whole bar area, cold after the 25 ms the program slept. A row span
// the last fills left in one colour, with nothing else written to the image since, needs no
// reading.
#pragma once

#include <QImage>
#include <QRgb>
#include <QtGlobal>
#include <array>
#include <vector>

namespace vcl {

class FilledSpans {
 public:
  // Before a fill reaches for the image's pixels: forgets everything when anything else has
  // written to the image (or it is another image) since the last fill was sealed.
  void Check(const QImage& image);
  // Whether device row `row` is known to hold `pixel` in [from, from + width). Asked for
  // every row of every fill, so kept inline.
  bool Holds(int row, int from, int width, QRgb pixel) const {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return false;
    for (const Span& s : rows_[static_cast<std::size_t>(row)]) {
      if (s.width == width && s.from == from && s.pixel == pixel) return true;
    }
    return false;
  }
  // The span now holds `pixel`: spans it overlaps in another colour are forgotten.
  void Filled(int row, int from, int width, QRgb pixel);
  // After the fill: the image as the fill left it, which the next Check compares with.
  void Seal(const QImage& image) { key_ = image.cacheKey(); }

 private:
  struct Span {
    int from = 0;
    int width = 0;  // 0: nothing known
    QRgb pixel = 0;
  };
  // The meter's two bars share every row; a marker over a bar replaces that bar's span.
  static constexpr std::size_t kSpansPerRow = 2;
  using Row = std::array<Span, kSpansPerRow>;

  std::vector<Row> rows_;
  qint64 key_ = 0;
};

}  // namespace vcl
