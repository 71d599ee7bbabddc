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
  // Before the first change to an image row in this batch: keeps the row as it was. False
  // when the batch already keeps as many rows as it may (a redraw of most of the window): the
  // caller then reports that change as a plain change.
  bool Save(const QImage& image, int imageRow);
  // The image was made anew: what was kept no longer compares.
  void Drop() { saved_ = 0; }
  // Ends the batch: the parts of the rows (client pixels) that now differ from what was kept.
  QRegion End(const QImage& image);

 private:
  struct SavedRow {
    int row = 0;
    std::vector<QRgb> pixels;
  };

  // A buffer of the meter changes a few rows; the kept rows' storage stays for the next
  // batch, so it is bounded.
  static constexpr std::size_t kMostRows = 32;

  bool active_ = false;
  // The first `saved_` entries are this batch's; the rest keep their storage for the next.
  std::vector<SavedRow> rows_;
  std::size_t saved_ = 0;
};

}  // namespace vcl
