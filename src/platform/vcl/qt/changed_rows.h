// Plain fills straight into the image, row by row, skipping rows that already show the
// colour: the meter repaints its whole bar columns on every buffer, and only what changed
// should reach the screen. Cheaper than a painter for the many small rectangles of a buffer.
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QRgb>
#include <functional>
#include <optional>

#include "platform/vcl/qt/filled_spans.h"

namespace vcl {

// Fills `area` (client pixels) of the image with `rgb` and returns the rows it changed, as
// one rectangle across the area's columns: empty when every pixel already had the colour
// or the area lies outside the image. An image it cannot write exactly (a fractional pixel
// ratio, another format) is left alone and gives nothing, for a painter to fill instead.
// `beforeChange`, when given, hears of each image row just before it is written. `known`,
// when given, skips the rows it knows to hold the colour already and learns what this fill
// leaves; the same record must be given to every fill of this image that gets one.
std::optional<QRect> FillChangedRows(QImage& image, const QRect& area, QRgb rgb,
                                     const std::function<void(int imageRow)>& beforeChange = {},
                                     FilledSpans* known = nullptr);

// Fills every rectangle of `region` as above; false, with nothing written, for an image it
// cannot write exactly. A painter would spread a fill of many rows over worker threads and
// build span tables as large as the window for a clip of many rectangles.
bool FillRegion(QImage& image, const QRegion& region, QRgb rgb);

}  // namespace vcl
