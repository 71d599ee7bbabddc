// Fills that skip the rows they know must leave the image exactly as plain fills do, and
// report the same changed rows, whatever else writes to the image in between.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <random>

#include "platform/vcl/qt/changed_rows.h"
#include "platform/vcl/qt/filled_spans.h"

namespace {

TEST(FilledSpansTest, FillsThatSkipKnownRowsMatchPlainFillsUnderAnyMixOfWrites) {
  for (const int ratio : {1, 2}) {
    QImage remembered(60 * ratio, 300 * ratio, QImage::Format_RGB32);
    remembered.setDevicePixelRatio(ratio);
    remembered.fill(Qt::gray);
    QImage plain = remembered.copy();
    vcl::FilledSpans known;
    std::mt19937 random(17);
    const auto pick = [&random](int low, int high) {
      return std::uniform_int_distribution<int>(low, high)(random);
    };
    const QRgb colours[] = {0xff0000, 0x00ff00, 0x0000ff, 0xffff00};
    for (int step = 0; step < 4000; ++step) {
      const int kind = pick(0, 19);
      if (kind == 0) {
        // Something other than a fill writes: a painter, or a pixel.
        const QRect area(pick(0, 59), pick(0, 299), pick(1, 20), pick(1, 40));
        const bool painter = pick(0, 1) == 0;
        for (QImage* image : {&remembered, &plain}) {
          if (painter) {
            QPainter(image).fillRect(area, QColor(0x123456));
          } else {
            image->setPixel(area.left() * ratio, area.top() * ratio, 0xff123456);
          }
        }
        continue;
      }
      // A bar's band or a one-row marker, in one of two columns, sometimes a stray span.
      const int x = kind < 10 ? 4 : kind < 18 ? 30 : pick(0, 50);
      const int width = kind < 18 ? 20 : pick(1, 25);
      const int top = pick(-5, 295);
      const int height = kind % 3 == 0 ? 1 : pick(1, 120);
      const QRect area(x, top, width, height);
      const QRgb colour = colours[pick(0, 3)];
      const auto expected = vcl::FillChangedRows(plain, area, colour);
      const auto got = vcl::FillChangedRows(remembered, area, colour, {}, &known);
      ASSERT_EQ(got, expected) << "ratio " << ratio << ", step " << step;
      ASSERT_EQ(remembered, plain) << "ratio " << ratio << ", step " << step;
    }
  }
}

}  // namespace
