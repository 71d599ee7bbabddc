/*
 * Narrows a fill to the rows it would alter, scanning client rows from the top and then from the
 * bottom, and checking each device pixel behind a row until one differs.
 */
#include "platform/vcl/changed_rows.h"

#include <QtGlobal>

namespace vcl {

QRect RowsToChange(const QImage& image, const QRect& area, QRgb rgb) {
  const int ratio = qRound(image.devicePixelRatio());
  if (ratio < 1 || !qFuzzyCompare(image.devicePixelRatio(), static_cast<qreal>(ratio)) ||
      image.format() != QImage::Format_RGB32) {
    return area;
  }
  const QRect bounds = area & QRect(0, 0, image.width() / ratio, image.height() / ratio);
  if (bounds.isEmpty()) return {};
  const int fromX = bounds.left() * ratio;
  // QRect::right() is inclusive, hence the +1: at ratio 2, client columns 3 to 5 cover device
  // columns 6 to 11, and toX is 12.
  const int toX = (bounds.right() + 1) * ratio;
  const auto rowDiffers = [&](int y) {
    for (int dy = 0; dy < ratio; ++dy) {
      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y * ratio + dy));
      for (int x = fromX; x < toX; ++x) {
        if (line[x] != rgb) return true;
      }
    }
    return false;
  };
  int first = bounds.top();
  while (first <= bounds.bottom() && !rowDiffers(first)) ++first;
  if (first > bounds.bottom()) return {};
  // This scan needs no bounds check, since row `first` is known to differ and stops it.
  int last = bounds.bottom();
  while (!rowDiffers(last)) --last;
  return QRect(bounds.left(), first, bounds.width(), last - first + 1);
}

}  // namespace vcl
