// The toolkit window behind a TForm: turns the toolkit's events into the form's events and
// delivers the window messages posted to the form.
#pragma once

#include <QEvent>
#include <QImage>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "platform/vcl/canvas_surface.h"
#include "platform/vcl/form_image.h"
#include "platform/vcl/tform.h"

namespace vcl {

// The form's canvas draws on an image that the widget shows. A paint erases and runs the
// paint handler only over the part that was invalidated; the rest of any paint, and
// everything drawn from code, is copied from the image, so drawing outside painting stays
// on the screen until a repaint covers it.
class FormWidget : public QWidget, public CanvasSurface {
 public:
  FormWidget(TForm& form, Qt::WindowFlags flags);
  static FormWidget& Of(const TForm& form);

  // The whole client area is painted again: erased and handed to the paint handler.
  void InvalidateAll();
  void InvalidateRect(const QRect& area);

  // The image, sized to the client area at the window's device pixel ratio.
  QImage& ToolkitImage();

  // CanvasSurface
  FormImage* Image() override;
  std::uint32_t PixelOf(TColor color) const override;
  const std::vector<PixelRect>* PaintClip() const override;
  void Push(const PixelRect& changed) override;
  void FillOtherwise(const TRect& area, TColor color) override;

  // Hands a posted message to the form; what its handler draws is pushed when it returns.
  void DispatchGathered(TMessage& message);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // True when the image was made anew, at a new size or pixel ratio.
  bool EnsureImage();
  // The shared drawing over the image's pixels; none at a fractional pixel ratio, where
  // client pixels do not fall on whole device pixels and a painter must fill.
  FormImage* AttachedImage();
  QRect ToClient(const PixelRect& device) const;

  TForm& form_;
  bool leftPressed_ = false;
  QImage image_;
  QRegion invalid_;
  QRegion paintClip_;
  std::vector<PixelRect> paintClipDevice_;
  bool painting_ = false;
  // What a posted message's handler draws (the meter's buffer) reaches the screen when the
  // handler returns, and only where the image then differs from before.
  FormImage canvasImage_;
  // The image's size and pixel ratio were checked since the window last moved to another
  // screen or changed size: asking the screen for its ratio on every buffer costs more than
  // the buffer's fills. A ratio that changes on the same screen brings a paint of the whole
  // window, which makes the image anew.
  bool imageChecked_ = false;
};

}  // namespace vcl
