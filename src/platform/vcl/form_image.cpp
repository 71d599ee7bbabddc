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
  known_.Forget();
}

PixelRect FormImage::ToDevice(const TRect& client) const {
  return Intersection(PixelRect{Round(client.Left * scale_), Round(client.Top * scale_),
                                Round(client.Right * scale_), Round(client.Bottom * scale_)},
                      PixelRect{0, 0, pixels_.width, pixels_.height});
}

PixelRect FormImage::Fill(const TRect& area, std::uint32_t pixel) {
  return FillRows(ToDevice(area), pixel, rows_.Active());
}

void FormImage::FillWithin(const TRect& area, std::uint32_t pixel,
                           const std::vector<PixelRect>& clip) {
  const PixelRect device = ToDevice(area);
  for (const PixelRect& part : clip) FillDevice(Intersection(device, part), pixel);
}

void FormImage::FillDevice(const PixelRect& area, std::uint32_t pixel) {
  FillRows(Intersection(area, PixelRect{0, 0, pixels_.width, pixels_.height}), pixel, false);
}

PixelRect FormImage::FillRows(const PixelRect& area, std::uint32_t pixel, bool keep) {
  if (area.Empty()) return {};
  const int width = area.right - area.left;
  if (pattern_.size() < static_cast<std::size_t>(width)) {
    pattern_.resize(static_cast<std::size_t>(width));
  }
  std::fill_n(pattern_.begin(), width, pixel);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
  int first = -1;
  int last = -1;
  bool allKept = keep;
  known_.ForUnknownRows(area.left, width, area.top, area.bottom, pixel, [&](int from, int end) {
    for (int y = from; y < end; ++y) {
      std::uint32_t* line = pixels_.Row(y) + area.left;
      if (std::memcmp(line, pattern_.data(), rowBytes) == 0) continue;
      if (allKept) allKept = rows_.Save(pixels_, y);
      std::memcpy(line, pattern_.data(), rowBytes);
      if (first < 0) first = y;
      last = y;
    }
  });
  known_.Filled(area.left, width, area.top, area.bottom, pixel);
  if (first < 0 || allKept) return {};
  return PixelRect{area.left, first, area.right, last + 1};
}

}  // namespace vcl
