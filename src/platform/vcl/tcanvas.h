// Drawing on a form: pen, brush, filled rectangles and lines, in client pixels. What is drawn
// stays on the form's image until something draws over it; the window shows that image.
#pragma once

#include <memory>

#include "platform/vcl/tobject.h"
#include "platform/vcl/vcl_types.h"

namespace vcl {

class CanvasSurface;

// Right and Bottom lie just outside the rectangle.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool operator==(const TRect&) const = default;
};

inline TRect Rect(int left, int top, int right, int bottom) {
  return TRect{left, top, right, bottom};
}

enum TPenStyle { psSolid, psClear };

class TPen : public TObject {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor color) { color_ = color; }
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle style) { style_ = style; }

 private:
  TColor color_ = clBlack;
  TPenStyle style_ = psSolid;
};

class TBrush : public TObject {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor color) { color_ = color; }

 private:
  TColor color_ = clWhite;
};

class TCanvas : public TObject {
 public:
  explicit TCanvas(CanvasSurface& surface);
  ~TCanvas() override;

  TPen* Pen() { return &pen_; }
  TBrush* Brush() { return &brush_; }

  // Fills the columns Left to Right - 1 and the rows Top to Bottom - 1 with the brush colour.
  void FillRect(const TRect& rect);
  void MoveTo(int x, int y);
  // A one-pixel line in the pen colour from the pen position up to, not including, (x, y);
  // the pen then stands at (x, y).
  void LineTo(int x, int y);

 private:
  void Fill(int left, int top, int width, int height, TColor color);

  CanvasSurface& surface_;
  TPen pen_;
  TBrush brush_;
  int penX_ = 0;
  int penY_ = 0;
};

}  // namespace vcl
