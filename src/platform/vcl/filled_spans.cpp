#include "platform/vcl/filled_spans.h"

#include <algorithm>

namespace vcl {

void FilledSpans::Filled(int from, int width, int top, int bottom, std::uint32_t pixel) {
  if (width <= 0 || top >= bottom) return;
  Block filled{from, width, top, bottom, pixel};
  std::vector<Block>& kept = spare_;
  kept.clear();
  for (const Block& b : blocks_) {
    const bool columns = b.from < from + width && from < b.from + b.width;
    const bool rows = b.top < bottom && top < b.bottom;
    if (b.pixel == pixel && b.from == from && b.width == width && b.top <= bottom &&
        top <= b.bottom) {
      // The same span and colour, overlapping or touching: one block.
      filled.top = std::min(filled.top, b.top);
      filled.bottom = std::max(filled.bottom, b.bottom);
      continue;
    }
    if (!columns || !rows || b.pixel == pixel) {
      kept.push_back(b);
      continue;
    }
    // Another colour under the fill: only its rows above and below still hold it.
    if (b.top < top) kept.push_back(Block{b.from, b.width, b.top, top, b.pixel});
    if (bottom < b.bottom) kept.push_back(Block{b.from, b.width, bottom, b.bottom, b.pixel});
  }
  kept.push_back(filled);
  if (kept.size() > kMostBlocks) {
    kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(kept.size() - kMostBlocks));
  }
  blocks_.swap(kept);
}

}  // namespace vcl
