// Fills that skip the rows they know to hold their colour must leave the image exactly as
// plain fills do, and report the same changed rows, whatever mix of fills, the paint's
// clipped drawing and erasing, and new memory reaches the image.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "image_memory.h"
#include "platform/vcl/form_image.h"

namespace {

using vcl::PixelRect;
using vcl_test::ImageMemory;

// Every pixel of `area` gets the colour; the rows where one changed are reported, across the
// area's columns.
PixelRect PlainFill(ImageMemory& image, const PixelRect& area, std::uint32_t pixel) {
  int first = -1;
  int last = -1;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      std::uint32_t& p = image.block.Row(y)[x];
      if (p == pixel) continue;
      p = pixel;
      if (first < 0) first = y;
      last = y;
    }
  }
  if (first < 0) return {};
  return PixelRect{area.left, first, area.right, last + 1};
}

TEST(FilledSpansTest, FillsThatSkipKnownRowsMatchPlainFillsUnderAnyMixOfWrites) {
  // Device pixels per client pixel: Qt's whole ratios, and Windows' 120 and 144 DPI.
  for (const double scale : {1.0, 2.0, 1.25, 1.5}) {
    const int width = static_cast<int>(60 * scale);
    const int height = static_cast<int>(300 * scale);
    auto remembered = std::make_unique<ImageMemory>(width, height, 0x808080u);
    ImageMemory plain(*remembered);
    vcl::FormImage image;
    image.Attach(remembered->block, scale);
    std::mt19937 random(17);
    const auto pick = [&random](int low, int high) {
      return std::uniform_int_distribution<int>(low, high)(random);
    };
    const std::uint32_t colours[] = {0xff0000, 0x00ff00, 0x0000ff, 0xffff00};
    for (int step = 0; step < 4000; ++step) {
      const int kind = pick(0, 39);
      const std::uint32_t colour = colours[pick(0, 3)];
      if (kind == 0) {
        // The window makes its image anew: other memory, holding something else in part.
        auto fresh = std::make_unique<ImageMemory>(*remembered);
        const PixelRect changed{pick(0, width - 1), pick(0, height - 1), width, height};
        PlainFill(*fresh, changed, 0x123456u);
        PlainFill(plain, changed, 0x123456u);
        remembered = std::move(fresh);
        image.Attach(remembered->block, scale);
        continue;
      }
      if (kind == 1) {
        // The toolkit copies the image to new memory before a write: the same pixels.
        remembered = std::make_unique<ImageMemory>(*remembered);
        image.Attach(remembered->block, scale);
        continue;
      }
      // A bar's band or a one-row marker, in one of two columns, sometimes a stray span.
      const int x = kind < 20 ? 4 : kind < 36 ? 30 : pick(0, 50);
      const int spanWidth = kind < 36 ? 20 : pick(1, 25);
      const int top = pick(-5, 295);
      const int rows = kind % 3 == 0 ? 1 : pick(1, 120);
      const vcl::TRect area{x, top, x + spanWidth, top + rows};
      const PixelRect device = image.ToDevice(area);
      if (kind == 2 || kind == 3) {
        // The paint erases a part and its handler draws inside that part.
        const PixelRect part{pick(0, width), pick(0, height), pick(0, width), pick(0, height)};
        if (kind == 2) {
          image.FillDevice(part, colour);
          PlainFill(plain, vcl::Intersection(part, PixelRect{0, 0, width, height}), colour);
        } else {
          image.FillWithin(area, colour, {part});
          PlainFill(plain, vcl::Intersection(device, part), colour);
        }
      } else {
        const PixelRect expected = PlainFill(plain, device, colour);
        ASSERT_EQ(image.Fill(area, colour), expected) << "scale " << scale << ", step " << step;
      }
      ASSERT_TRUE(remembered->SamePixels(plain)) << "scale " << scale << ", step " << step;
    }
  }
}

}  // namespace
