// The form's image as the backends lay it out in memory: rows of 32-bit pixels, top row
// first, in device pixels. The backend owns the memory (a DIB section, a toolkit image); the
// shared drawing only writes the pixels.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace vcl {

struct PixelBlock {
  std::uint32_t* bits = nullptr;
  int width = 0;
  int height = 0;
  // Pixels from the start of one row to the start of the next.
  std::ptrdiff_t stride = 0;

  std::uint32_t* Row(int y) const { return bits + y * stride; }
  bool operator==(const PixelBlock&) const = default;
};

// Device pixels [left, right) x [top, bottom).
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool Empty() const { return left >= right || top >= bottom; }
  bool operator==(const PixelRect&) const = default;
};

inline PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
  return PixelRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                   std::min(a.bottom, b.bottom)};
}

// The smallest rectangle that holds both.
inline PixelRect Bounds(const PixelRect& a, const PixelRect& b) {
  return PixelRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                   std::max(a.bottom, b.bottom)};
}

}  // namespace vcl
