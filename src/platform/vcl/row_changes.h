// Which rows of an image a batch of drawing really changed. The meter draws each buffer in
// layers (a bar over its peak marker, then the marker again), so a row may change and change
// back within one buffer; only rows that end up different need to reach the screen.
#pragma once

#include <QImage>
#include <QRegion>
#include <QRgb>
#include <cstddef>
#include <vector>

namespace vcl {

class RowChanges {
 public:
  void Begin();
  bool Active() const { return active_; }
  // Before the first change to an image row in this batch: keeps the row as it was.
  void Save(const QImage& image, int imageRow);
  // The image was made anew: what was kept no longer compares.
  void Drop() { saved_ = 0; }
  // Ends the batch: the parts of the rows (client pixels) that now differ from what was kept.
  QRegion End(const QImage& image);

 private:
  struct SavedRow {
    int row = 0;
    std::vector<QRgb> pixels;
  };

  bool active_ = false;
  // The first `saved_` entries are this batch's; the rest keep their storage for the next.
  std::vector<SavedRow> rows_;
  std::size_t saved_ = 0;
};

}  // namespace vcl
