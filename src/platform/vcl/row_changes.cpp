/*
 * Keeps a copy of image rows before they are drawn over, and at the end of the batch compares the
 * copies with the image to find what really changed. Begin opens a batch, Save is called before a
 * row changes, and End closes it. The buffers are reused between batches, so only the first saved_
 * entries count.
 */
#include "platform/vcl/row_changes.h"

#include <algorithm>
#include <cstring>

namespace vcl {

void RowChanges::Begin() {
  active_ = true;
  saved_ = 0;
}

bool RowChanges::Save(const PixelBlock& image, int y) {
  if (!active_) return false;
  const auto kept = rows_.begin() + static_cast<std::ptrdiff_t>(saved_);
  // A row already kept is not copied again: the first copy holds its look before the batch.
  if (std::find(rows_.begin(), kept, y) != kept) return true;
  if (saved_ == kMostRows) return false;
  // An image made anew drops what was kept, so the rows of a batch share one width.
  if (saved_ == 0) width_ = image.width;
  if (width_ != image.width) return false;
  const auto width = static_cast<std::size_t>(width_);
  if (pixels_.size() < (saved_ + 1) * width) pixels_.resize((saved_ + 1) * width);
  if (saved_ == rows_.size()) rows_.push_back(y);
  rows_[saved_] = y;
  // With a width of 100 and two rows kept, the third goes to pixels 200 to 299.
  std::copy_n(image.Row(y), width, pixels_.begin() + static_cast<std::ptrdiff_t>(saved_ * width));
  ++saved_;
  return true;
}

// The result is a reference to a member that the next End clears and refills. It is empty if the
// image's width no longer matches the kept rows.
const std::vector<PixelRect>& RowChanges::End(const PixelBlock& image) {
  active_ = false;
  changed_.clear();
  if (image.width == width_) {
    const auto width = static_cast<std::size_t>(width_);
    for (std::size_t i = 0; i < saved_; ++i) {
      const int y = rows_[i];
      if (y >= image.height) continue;
      const std::uint32_t* now = image.Row(y);
      const std::uint32_t* before = pixels_.data() + i * width;
      // Most kept rows changed back: one library compare settles them.
      if (std::memcmp(now, before, width * sizeof(std::uint32_t)) == 0) continue;
      // The compare above found a difference, so both scans stop inside the row.
      int first = 0;
      while (now[first] == before[first]) ++first;
      int last = width_ - 1;
      while (now[last] == before[last]) --last;
      // Right and bottom are exclusive: differing pixels 3 to 7 of row 5 give 3, 5, 8, 6.
      changed_.push_back(PixelRect{first, y, last + 1, y + 1});
    }
  }
  saved_ = 0;
  return changed_;
}

}  // namespace vcl
