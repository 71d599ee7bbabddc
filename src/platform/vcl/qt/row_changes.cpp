/*
 * Copies image rows before they are drawn on, then compares the copies with the image to find what
 * differs. Begin opens a batch, Save has to come before a row's first change, and End returns the
 * changed region and closes the batch.
 */
#include "platform/vcl/qt/row_changes.h"

#include <QtGlobal>
#include <algorithm>

namespace vcl {

void RowChanges::Begin() {
  active_ = true;
  saved_ = 0;
}

bool RowChanges::Save(const QImage& image, int imageRow) {
  if (!active_) return false;
  const auto end = rows_.begin() + static_cast<std::ptrdiff_t>(saved_);
  if (std::any_of(rows_.begin(), end,
                  [imageRow](const SavedRow& s) { return s.row == imageRow; })) {
    // The first copy stands; a second would hold pixels this batch has already drawn.
    return true;
  }
  if (saved_ == kMostRows) return false;
  if (saved_ == rows_.size()) rows_.emplace_back();
  SavedRow& saved = rows_[saved_++];
  saved.row = imageRow;
  // Pixels are read as QRgb, so the image needs 32 bits a pixel.
  const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(imageRow));
  saved.pixels.assign(line, line + image.width());
  return true;
}

QRegion RowChanges::End(const QImage& image) {
  active_ = false;
  QRegion changed;
  const int ratio = std::max(1, qRound(image.devicePixelRatio()));
  for (std::size_t i = 0; i < saved_; ++i) {
    const SavedRow& saved = rows_[i];
    if (saved.row >= image.height() || static_cast<int>(saved.pixels.size()) != image.width()) {
      continue;
    }
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(saved.row));
    int first = 0;
    const int width = image.width();
    while (first < width && line[first] == saved.pixels[static_cast<std::size_t>(first)]) ++first;
    if (first == width) continue;
    // Needs no lower bound: the pixel at `first` differs and stops it.
    int last = width - 1;
    while (line[last] == saved.pixels[static_cast<std::size_t>(last)]) --last;
    // At ratio 2, pixels 5 to 8 of row 7 give x 2, y 3 and width 3.
    changed += QRect(first / ratio, saved.row / ratio, last / ratio - first / ratio + 1, 1);
  }
  saved_ = 0;
  return changed;
}

}  // namespace vcl
