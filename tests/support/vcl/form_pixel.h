// A client pixel of a form's image. Every device pixel under it must agree, so at a device
// pixel ratio of 2 a pixel drawn is a sharp block of four.
#pragma once

#include <gtest/gtest.h>

#include <QImage>

#include "platform/vcl/qt/native.h"
#include "platform/vcl/tform.h"

namespace vcl_test {

inline QRgb FormPixel(const vcl::TForm& form, int x, int y) {
  const QImage& image = vcl::CanvasImage(form);
  const int ratio = qRound(image.devicePixelRatio());
  const QRgb first = image.pixel(x * ratio, y * ratio);
  for (int dy = 0; dy < ratio; ++dy) {
    for (int dx = 0; dx < ratio; ++dx) {
      EXPECT_EQ(image.pixel(x * ratio + dx, y * ratio + dy), first) << x << "," << y;
    }
  }
  return first;
}

}  // namespace vcl_test
