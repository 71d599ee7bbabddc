// A batch of drawing (the meter's buffer) reports, when it ends, just the rows that end up
// different; a row it cannot keep is reported by the fill that changes it. Either way every
// changed pixel reaches the screen, and a row changed and changed back does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "image_memory.h"
#include "platform/vcl/form_image.h"

namespace {

using vcl::PixelRect;
using vcl::TRect;
using vcl_test::ImageMemory;

constexpr std::uint32_t kGray = 0x808080;
constexpr std::uint32_t kRed = 0xff0000;
constexpr std::uint32_t kWhite = 0xffffff;

struct Fill {
  TRect area;
  std::uint32_t pixel;
};

// What one batch reported: by the fills as they ran, and at its end.
struct Reports {
  std::vector<PixelRect> byFills;
  std::vector<PixelRect> atEnd;
};

Reports DrawBatch(vcl::FormImage& image, const std::vector<Fill>& fills) {
  Reports reports;
  image.DrawBatch(
      [&] {
        for (const Fill& fill : fills) {
          const PixelRect changed = image.Fill(fill.area, fill.pixel);
          if (!changed.Empty()) reports.byFills.push_back(changed);
        }
      },
      [&](const std::vector<PixelRect>& changed) {
        reports.atEnd.insert(reports.atEnd.end(), changed.begin(), changed.end());
      });
  return reports;
}

bool Covered(const std::vector<PixelRect>& parts, int x, int y) {
  return std::any_of(parts.begin(), parts.end(), [x, y](const PixelRect& r) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
  });
}

struct BatchCase {
  const char* name;
  double scale;
  std::vector<Fill> fills;
  std::vector<PixelRect> atEnd;
};

TEST(RowChangesTest, ABatchReportsTheRowsThatEndUpDifferentAndNoOthers) {
  // A red bar over rows 10 to 29 and a white marker at row 15 are on the image already.
  const std::vector<Fill> bar = {{{4, 10, 24, 30}, kRed}, {{4, 15, 24, 16}, kWhite}};
  const BatchCase cases[] = {
      {"the same buffer again: the bar covers the marker, the marker comes back",
       1,
       {{{4, 10, 24, 30}, kRed}, {{4, 15, 24, 16}, kWhite}},
       {}},
      {"a row changed and changed back in part of its columns",
       1,
       {{{6, 12, 10, 13}, kWhite}, {{6, 12, 10, 13}, kRed}},
       {}},
      {"the marker moves down two rows: the row it left and the row it reached",
       1,
       {{{4, 10, 24, 30}, kRed}, {{4, 17, 24, 18}, kWhite}},
       {{4, 15, 24, 16}, {4, 17, 24, 18}}},
      {"part of a row changes: from its first to its last differing pixel",
       1,
       {{{4, 20, 12, 21}, kWhite}, {{4, 20, 8, 21}, kRed}},
       {{8, 20, 12, 21}}},
      {"the bar grows by two rows at twice the size: four device rows",
       2,
       {{{4, 8, 24, 30}, kRed}, {{4, 15, 24, 16}, kWhite}},
       {{8, 16, 48, 17}, {8, 17, 48, 18}, {8, 18, 48, 19}, {8, 19, 48, 20}}},
  };
  for (const BatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    ImageMemory memory(static_cast<int>(40 * c.scale), static_cast<int>(40 * c.scale), kGray);
    vcl::FormImage image;
    image.Attach(memory.block, c.scale);
    for (const Fill& fill : bar) image.Fill(fill.area, fill.pixel);
    const Reports reports = DrawBatch(image, c.fills);
    EXPECT_TRUE(reports.byFills.empty()) << "a few rows are all kept";
    std::vector<PixelRect> atEnd = reports.atEnd;
    std::sort(atEnd.begin(), atEnd.end(),
              [](const PixelRect& a, const PixelRect& b) { return a.top < b.top; });
    EXPECT_EQ(atEnd, c.atEnd);
  }
}

TEST(RowChangesTest, EveryChangedPixelIsReportedAndNoRowThatEndsUnchanged) {
  // Batches of the meter's sizes and larger, some changing more rows than a batch keeps.
  for (const double scale : {1.0, 2.0, 1.5}) {
    ImageMemory memory(static_cast<int>(60 * scale), static_cast<int>(300 * scale), kGray);
    vcl::FormImage image;
    image.Attach(memory.block, scale);
    std::mt19937 random(5);
    const auto pick = [&random](int low, int high) {
      return std::uniform_int_distribution<int>(low, high)(random);
    };
    const std::uint32_t colours[] = {kGray, kRed, kWhite};
    int overflowing = 0;
    for (int batch = 0; batch < 400; ++batch) {
      const ImageMemory before(memory);
      std::vector<Fill> fills;
      const int tallest = pick(0, 1) == 0 ? 8 : 90;
      for (int i = pick(1, 8); i > 0; --i) {
        const int top = pick(0, 290);
        const int left = pick(0, 1) == 0 ? 4 : pick(0, 50);
        fills.push_back(
            {{left, top, left + pick(1, 20), top + pick(1, tallest)}, colours[pick(0, 2)]});
      }
      const Reports reports = DrawBatch(image, fills);
      if (!reports.byFills.empty()) ++overflowing;
      const std::vector<PixelRect>& atEnd = reports.atEnd;
      std::vector<PixelRect> all = reports.byFills;
      all.insert(all.end(), atEnd.begin(), atEnd.end());
      for (int y = 0; y < memory.block.height; ++y) {
        for (int x = 0; x < memory.block.width; ++x) {
          if (memory.At(x, y) == before.At(x, y)) continue;
          ASSERT_TRUE(Covered(all, x, y))
              << "scale " << scale << ", batch " << batch << ": " << x << "," << y;
        }
      }
      for (const PixelRect& part : atEnd) {
        ASSERT_EQ(part.bottom, part.top + 1) << "one row at a time";
        EXPECT_NE(memory.At(part.left, part.top), before.At(part.left, part.top))
            << "scale " << scale << ", batch " << batch << ", row " << part.top;
        EXPECT_NE(memory.At(part.right - 1, part.top), before.At(part.right - 1, part.top))
            << "scale " << scale << ", batch " << batch << ", row " << part.top;
      }
    }
    EXPECT_GT(overflowing, 0) << "some batches change more rows than are kept";
  }
}

TEST(RowChangesTest, ABatchOpenedInsideABatchFirstReportsWhatTheOuterOneDrew) {
  // A handler that runs a message loop of its own (an error box) has the next buffer drawn
  // inside it.
  ImageMemory memory(40, 40, kGray);
  vcl::FormImage image;
  image.Attach(memory.block, 1);
  std::vector<std::vector<PixelRect>> pushes;
  const auto push = [&pushes](const std::vector<PixelRect>& changed) { pushes.push_back(changed); };
  PixelRect afterInner;
  image.DrawBatch(
      [&] {
        image.Fill(TRect{0, 5, 10, 6}, kRed);
        image.DrawBatch([&] { image.Fill(TRect{0, 7, 10, 8}, kRed); }, push);
        // The outer batch is over: what follows goes out as it happens.
        afterInner = image.Fill(TRect{0, 9, 10, 10}, kRed);
      },
      push);
  const std::vector<std::vector<PixelRect>> expected = {{{0, 5, 10, 6}}, {{0, 7, 10, 8}}};
  EXPECT_EQ(pushes, expected);
  EXPECT_EQ(afterInner, (PixelRect{0, 9, 10, 10}));
}

}  // namespace
