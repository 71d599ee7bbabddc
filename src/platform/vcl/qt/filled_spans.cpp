#include "platform/vcl/qt/filled_spans.h"

#include <algorithm>

namespace vcl {

void FilledSpans::Check(const QImage& image) {
  // The key changes whenever the image is written by any other means: a painter, another
  // fill, a new image. Only a fill given this record seals it.
  const auto height = static_cast<std::size_t>(std::max(image.height(), 0));
  if (key_ == image.cacheKey() && rows_.size() == height) return;
  rows_.assign(height, Row{});
  key_ = 0;
}

void FilledSpans::Filled(int row, int from, int width, QRgb pixel) {
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size() || width <= 0) return;
  Row& spans = rows_[static_cast<std::size_t>(row)];
  for (Span& s : spans) {
    const bool overlaps = s.width > 0 && s.from < from + width && from < s.from + s.width;
    if (overlaps && s.pixel != pixel) s.width = 0;
  }
  if (Holds(row, from, width, pixel)) return;
  // The newest span first; the oldest gives way.
  std::move_backward(spans.begin(), spans.end() - 1, spans.end());
  spans.front() = Span{from, width, pixel};
}

}  // namespace vcl
