// The form's image and every write the forms library makes to it: the canvas's fills, the
// paint's erasing and the paint handler's drawing. Both backends draw through it; they only
// make the memory, say where the screen must be updated and copy the image to the screen.
//
// Outside painting a fill writes only the rows that do not already hold its colour, and
// says which rows it changed, for the backend to push just those. While a batch is open (the
// meter's buffer, drawn in layers) the changed rows are kept as they were before, and only
// what then differs is reported when the batch ends.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/vcl/filled_spans.h"
#include "platform/vcl/pixel_block.h"
#include "platform/vcl/row_changes.h"
#include "platform/vcl/tcanvas.h"

namespace vcl {

class FormImage {
 public:
  // The backend's memory for the image and the device pixels per client pixel, before each
  // use. Memory that moved makes what the fills knew of it forgotten; another layout or scale
  // also drops the rows a batch kept. Every other write must come through here.
  void Attach(const PixelBlock& pixels, double scale);

  // The device pixels of a client rectangle: edges at the nearest device pixel, inside the
  // image.
  PixelRect ToDevice(const TRect& client) const;

  // Fills client pixels `area` outside painting. Returns the device rows it changed that the
  // open batch could not keep, across the fill's columns: what the backend must push now.
  PixelRect Fill(const TRect& area, std::uint32_t pixel);
  // Fills the device pixels of `area` that lie inside `clip` (device rectangles), for the
  // paint, which copies all of `clip` to the screen afterwards.
  void FillWithin(const TRect& area, std::uint32_t pixel, const std::vector<PixelRect>& clip);
  // The paint's erasing of device pixels. Writes from the paint make the fills forget what
  // they knew.
  void FillDevice(const PixelRect& area, std::uint32_t pixel);

  // Runs `draw` as one batch, and hands `push` the parts that end up different when it
  // returns or throws. A handler that runs a message loop of its own (an error box) has
  // messages handled inside it: what the outer one drew so far is pushed first, and the rest
  // of its drawing goes out as it happens.
  template <typename Draw, typename Push>
  void DrawBatch(Draw draw, Push push) {
    if (rows_.Active()) push(rows_.End(pixels_));
    rows_.Begin();
    struct PushWhenDone {
      FormImage& image;
      Push& push;
      ~PushWhenDone() {
        if (image.rows_.Active()) push(image.rows_.End(image.pixels_));
      }
    } pushWhenDone{*this, push};
    draw();
  }

 private:
  // Writes the rows of `area` (device pixels inside the image) that do not hold `pixel`
  // across its columns; an open batch keeps each before it changes. Returns the changed rows
  // not kept.
  PixelRect FillRows(const PixelRect& area, std::uint32_t pixel);

  // `width` pixels of the colour, to compare and copy rows with: a library compare or copy
  // of a whole row is a few wide loads, where a loop of ours pays its set-up on every one of
  // the many short rows.
  const std::uint32_t* Pattern(int width, std::uint32_t pixel);

  PixelBlock pixels_;
  double scale_ = 1.0;
  // The scale when it is a whole number, else 0.
  int wholeScale_ = 1;
  FilledSpans known_;
  RowChanges rows_;
  std::vector<std::uint32_t> pattern_;
};

}  // namespace vcl
