// Drawing on a form: the pixel rules of fills and lines, drawing from code that stays until a
// repaint covers it, and the image reaching the screen. Pixels are read back from the form's
// image and from the window itself. CTest runs these once more at a device pixel ratio of 2.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/vcl/tcanvas.h"
#include "platform/vcl/tform.h"
#include "vcl_fixture.h"

namespace {

using vcl::Rect;
using vcl::TForm;
using vcl_test::Area;
using vcl_test::PaintRecorder;
using vcl_test::VclTest;

constexpr std::uint32_t kGray = 0x808080;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kWhite = 0xFFFFFF;

class CanvasTest : public VclTest {
 protected:
  CanvasTest() {
    form_.SetClientWidth(120);
    form_.SetClientHeight(387);
    form_.SetColor(vcl::clGray);
    form_.OnPaint = [this](vcl::TObject*) { ++paints_; };
    form_.Show();
    EXPECT_TRUE(vcl_test::WaitFor([this] { return paints_ > 0; }));
    vcl_test::Wait(20);
  }

  // The colour of client pixel (x, y): every device pixel of it must agree, so a pixel drawn
  // at twice the size is a sharp block of four.
  std::uint32_t Pixel(int x, int y) const { return vcl_test::ImagePixel(form_, x, y); }

  // What the window shows at client pixel (x, y).
  std::uint32_t Shown(int x, int y) const { return vcl_test::ShownPixel(form_, x, y); }

  TForm form_;
  int paints_ = 0;
};

TEST_F(CanvasTest, ImageMatchesTheClientAreaAtTheDevicePixelRatio) {
  const double ratio = vcl_test::DeviceScale(form_);
  EXPECT_EQ(vcl_test::ImageSize(form_), (Area{0, 0, static_cast<int>(std::lround(120 * ratio)),
                                              static_cast<int>(std::lround(387 * ratio))}));
  if (vcl_test::RunAtTwiceTheSize()) {
    EXPECT_EQ(ratio, 2.0);
  }
}

TEST_F(CanvasTest, FillCoversLeftToRightMinusOneAndTopToBottomMinusOne) {
  vcl::TCanvas& canvas = *form_.Canvas();
  canvas.Brush()->SetColor(vcl::clRed);
  canvas.FillRect(Rect(4, 10, 8, 12));
  canvas.FillRect(Rect(30, 30, 30, 40));  // empty: no columns
  canvas.FillRect(Rect(40, 40, 35, 45));  // reversed: nothing

  for (int y = 8; y < 14; ++y) {
    for (int x = 2; x < 10; ++x) {
      const bool inside = x >= 4 && x < 8 && y >= 10 && y < 12;
      EXPECT_EQ(Pixel(x, y), inside ? kRed : kGray) << x << "," << y;
    }
  }
  EXPECT_EQ(Pixel(30, 35), kGray);
  EXPECT_EQ(Pixel(37, 42), kGray);
}

TEST_F(CanvasTest, LinesLeaveOutTheirEndPointAndTheNextLineStartsThere) {
  vcl::TCanvas& canvas = *form_.Canvas();
  canvas.Pen()->SetColor(vcl::clWhite);
  // The meter's frame: bottom line, then up the right edge from the left-out corner.
  canvas.MoveTo(4, 328);
  canvas.LineTo(116, 328);
  canvas.LineTo(116, 38);
  // A tick drawn left to right, one right to left, and one with a clear pen.
  canvas.MoveTo(32, 90);
  canvas.LineTo(38, 90);
  canvas.MoveTo(40, 100);
  canvas.LineTo(34, 100);
  canvas.Pen()->SetStyle(vcl::psClear);
  canvas.MoveTo(40, 110);
  canvas.LineTo(34, 110);

  EXPECT_EQ(Pixel(4, 328), kWhite);
  EXPECT_EQ(Pixel(115, 328), kWhite);
  EXPECT_EQ(Pixel(116, 328), kWhite) << "the corner comes from the second line";
  EXPECT_EQ(Pixel(116, 39), kWhite);
  EXPECT_EQ(Pixel(116, 38), kGray);
  EXPECT_EQ(Pixel(3, 328), kGray);
  EXPECT_EQ(Pixel(117, 328), kGray);
  EXPECT_EQ(Pixel(32, 90), kWhite);
  EXPECT_EQ(Pixel(37, 90), kWhite);
  EXPECT_EQ(Pixel(38, 90), kGray);
  EXPECT_EQ(Pixel(40, 100), kWhite);
  EXPECT_EQ(Pixel(35, 100), kWhite);
  EXPECT_EQ(Pixel(34, 100), kGray);
  EXPECT_EQ(Pixel(37, 110), kGray);
}

TEST_F(CanvasTest, DrawingFromCodeStaysOnScreenUntilARepaintCoversIt) {
  PaintRecorder pushed(form_);
  const int paintsBefore = paints_;

  form_.Canvas()->Brush()->SetColor(vcl::clRed);
  form_.Canvas()->FillRect(Rect(44, 60, 64, 316));
  ASSERT_TRUE(vcl_test::WaitFor([&] { return pushed.Count() > 0; }));
  EXPECT_EQ(pushed.Areas().front(), (Area{44, 60, 20, 256}))
      << "only the changed rectangle is pushed";
  EXPECT_EQ(Shown(50, 200), kRed);
  vcl_test::Wait(50);
  EXPECT_EQ(paints_, paintsBefore) << "drawing from code is no paint";

  form_.Invalidate();
  ASSERT_TRUE(vcl_test::WaitFor([&] { return paints_ > paintsBefore; }));
  EXPECT_EQ(Pixel(50, 200), kGray);
  EXPECT_EQ(Shown(50, 200), kGray);

  // The same fill once more draws again: the repaint's erasing is not taken for the bar.
  pushed.Clear();
  form_.Canvas()->FillRect(Rect(44, 60, 64, 316));
  ASSERT_TRUE(vcl_test::WaitFor([&] { return pushed.Count() > 0; }));
  EXPECT_EQ(Pixel(50, 200), kRed);
  EXPECT_EQ(Shown(50, 200), kRed);
}

// The meter draws each buffer in layers inside the buffer's message: a row may change and
// change back before the handler returns, and only what then differs reaches the screen.
TEST_F(CanvasTest, DrawingInAPostedMessageReachesTheScreenOnlyWhereItEndsUpDifferent) {
  constexpr UINT kDraw = 0x8001;
  std::function<void()> draw;
  form_.SetMessageHandler(kDraw, [&draw](vcl::TMessage&) { draw(); });
  vcl::TCanvas& canvas = *form_.Canvas();
  const auto fill = [&canvas](vcl::TColor color, int top, int bottom) {
    canvas.Brush()->SetColor(color);
    canvas.FillRect(Rect(44, top, 64, bottom));
  };
  PaintRecorder pushed(form_);
  const auto handle = [&](std::function<void()> drawing) {
    draw = std::move(drawing);
    pushed.Clear();
    form_.PostWindowMessage(kDraw, 0, 0);
    vcl_test::Wait(60);
  };
  // One buffer's drawing: a red bar, then a white marker over it.
  const auto drawBuffer = [&](int markerRow) {
    handle([&fill, markerRow] {
      fill(vcl::clRed, 60, 316);
      fill(vcl::clWhite, markerRow, markerRow + 1);
    });
  };
  drawBuffer(100);
  ASSERT_EQ(pushed.Count(), 1);
  EXPECT_EQ(pushed.Areas().front(), (Area{44, 60, 20, 256}));
  EXPECT_EQ(Shown(50, 100), kWhite);
  EXPECT_EQ(Shown(50, 200), kRed);

  // The same buffer again: the bar covers the marker and the marker comes back.
  drawBuffer(100);
  EXPECT_EQ(pushed.Count(), 0) << "nothing differs, nothing is pushed";

  // The marker moves down two rows: just the two rows it left and reached.
  drawBuffer(102);
  ASSERT_EQ(pushed.Count(), 1);
  EXPECT_EQ(pushed.Areas().front(), (Area{44, 100, 20, 3}));
  EXPECT_EQ(Shown(50, 100), kRed);
  EXPECT_EQ(Shown(50, 102), kWhite);
}

TEST_F(CanvasTest, ThePaintHandlerDrawsOnTheSameImage) {
  form_.OnPaint = [this](vcl::TObject*) {
    form_.Canvas()->Brush()->SetColor(vcl::clBlack);
    form_.Canvas()->FillRect(Rect(4, 38, 116, 328));
  };
  form_.Invalidate();
  ASSERT_TRUE(vcl_test::WaitFor([&] { return Pixel(50, 100) == 0x000000u; }));
  EXPECT_EQ(Shown(50, 100), 0x000000u);
  EXPECT_EQ(Shown(2, 100), kGray);
}

}  // namespace
