#include "platform/vcl/form_image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vcl {

namespace {

int Round(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

void FormImage::Attach(const PixelBlock& pixels, double scale) {
  if (pixels == pixels_ && scale == scale_) return;
  // The same pixels moved (the toolkit copied a shared image before a write) still compare
  // with the rows a batch kept.
  if (pixels.width != pixels_.width || pixels.height != pixels_.height ||
      pixels.stride != pixels_.stride || scale != scale_) {
    rows_.Drop();
  }
  pixels_ = pixels;
  scale_ = scale;
  wholeScale_ = scale == Round(scale) ? Round(scale) : 0;
  known_.Forget();
}

PixelRect FormImage::ToDevice(const TRect& client) const {
  // Whole scales, the toolkit's usual ones, multiply exactly and need no rounding.
  const auto edge = [this](int at) {
    return wholeScale_ > 0 ? at * wholeScale_ : Round(at * scale_);
  };
  return Intersection(
      PixelRect{edge(client.Left), edge(client.Top), edge(client.Right), edge(client.Bottom)},
      PixelRect{0, 0, pixels_.width, pixels_.height});
}

PixelRect FormImage::Fill(const TRect& area, std::uint32_t pixel) {
  return FillRows(ToDevice(area), pixel);
}

void FormImage::FillWithin(const TRect& area, std::uint32_t pixel,
                           const std::vector<PixelRect>& clip) {
  const PixelRect device = ToDevice(area);
  for (const PixelRect& part : clip) FillDevice(Intersection(device, part), pixel);
}

void FormImage::FillDevice(const PixelRect& area, std::uint32_t pixel) {
  const PixelRect inside = Intersection(area, PixelRect{0, 0, pixels_.width, pixels_.height});
  if (inside.Empty()) return;
  const int width = inside.right - inside.left;
  const std::uint32_t* pattern = Pattern(width, pixel);
  for (int y = inside.top; y < inside.bottom; ++y) {
    std::memcpy(pixels_.Row(y) + inside.left, pattern, width * sizeof(std::uint32_t));
  }
  // The paint draws the face's many small parts once: kept as blocks they would crowd out the
  // bars' few, which every buffer fills again.
  known_.Forget();
}

const std::uint32_t* FormImage::Pattern(int width, std::uint32_t pixel) {
  if (pattern_.size() < static_cast<std::size_t>(width)) {
    pattern_.resize(static_cast<std::size_t>(width));
  }
  std::fill_n(pattern_.begin(), width, pixel);
  return pattern_.data();
}

PixelRect FormImage::FillRows(const PixelRect& area, std::uint32_t pixel) {
  if (area.Empty()) return {};
  const int width = area.right - area.left;
  const std::uint32_t* pattern = Pattern(width, pixel);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
  int first = -1;
  int last = -1;
  bool allKept = rows_.Active();
  known_.ForUnknownRows(area.left, width, area.top, area.bottom, pixel, [&](int from, int end) {
    for (int y = from; y < end; ++y) {
      std::uint32_t* line = pixels_.Row(y) + area.left;
      if (std::memcmp(line, pattern, rowBytes) == 0) continue;
      if (allKept) allKept = rows_.Save(pixels_, y);
      std::memcpy(line, pattern, rowBytes);
      if (first < 0) first = y;
      last = y;
    }
  });
  known_.Filled(area.left, width, area.top, area.bottom, pixel);
  if (first < 0 || allKept) return {};
  return PixelRect{area.left, first, area.right, last + 1};
}

}  // namespace vcl
