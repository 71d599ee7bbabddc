// Which part of a fill would change the image: a canvas that is drawn over with what it
// already shows (the meter repaints its whole bar columns on every buffer) pushes nothing.
#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

namespace vcl {

// The rows of `area` (client pixels) holding any pixel other than `rgb`, as one rectangle
// across the area's columns; empty when every pixel already has it, or the area lies outside
// the image. An image this cannot read exactly (a fractional pixel ratio, another format)
// gives the whole area.
QRect RowsToChange(const QImage& image, const QRect& area, QRgb rgb);

}  // namespace vcl
