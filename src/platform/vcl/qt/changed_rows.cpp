#include "platform/vcl/qt/changed_rows.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vcl {

std::optional<QRect> FillChangedRows(QImage& image, const QRect& area, QRgb rgb,
                                     const std::function<void(int imageRow)>& beforeChange,
                                     FilledSpans* known) {
  const int ratio = qRound(image.devicePixelRatio());
  if (ratio < 1 || !qFuzzyCompare(image.devicePixelRatio(), static_cast<qreal>(ratio)) ||
      image.format() != QImage::Format_RGB32) {
    return std::nullopt;
  }
  const QRect bounds = area & QRect(0, 0, image.width() / ratio, image.height() / ratio);
  if (bounds.isEmpty()) return QRect();
  const int fromX = bounds.left() * ratio;
  const int width = bounds.width() * ratio;
  const QRgb pixel = rgb | 0xff000000u;
  // One row of the colour to compare against: a library compare of a whole row is a few
  // wide loads, where a loop of ours pays its set-up on every one of the many short rows.
  thread_local std::vector<QRgb> pattern;
  if (pattern.size() < static_cast<std::size_t>(width))
    pattern.resize(static_cast<std::size_t>(width));
  std::fill_n(pattern.begin(), width, pixel);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(QRgb);
  if (known != nullptr) known->Check(image);
  // One detach for the whole fill, not one per row.
  uchar* const bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  const int top = bounds.top() * ratio;
  const int bottom = (bounds.bottom() + 1) * ratio;
  int first = -1;
  int last = -1;
  // Device rows first to last (exclusive); the result is in client rows.
  const auto fillRows = [&](int firstRow, int endRow) {
    for (int row = firstRow; row < endRow; ++row) {
      auto* line = reinterpret_cast<QRgb*>(bits + row * stride) + fromX;
      if (std::memcmp(line, pattern.data(), rowBytes) == 0) continue;
      if (beforeChange) beforeChange(row);
      std::memcpy(line, pattern.data(), rowBytes);
      if (first < 0) first = row / ratio;
      last = row / ratio;
    }
  };
  if (known != nullptr) {
    known->ForUnknownRows(fromX, width, top, bottom, pixel, fillRows);
    known->Filled(fromX, width, top, bottom, pixel);
    known->Seal(image);
  } else {
    fillRows(top, bottom);
  }
  if (first < 0) return QRect();
  return QRect(bounds.left(), first, bounds.width(), last - first + 1);
}

bool FillRegion(QImage& image, const QRegion& region, QRgb rgb) {
  for (const QRect& part : region) {
    // The image's fitness is checked before anything is written, so a refusal comes first.
    if (!FillChangedRows(image, part, rgb)) return false;
  }
  return true;
}

}  // namespace vcl
