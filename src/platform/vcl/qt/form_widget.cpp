/*
 * Keeps a form's picture in an image and brings it to the screen in two stages. Invalidated areas
 * are erased and redrawn into the image by the form's paint handler; then the exposed area is
 * copied from the image to the window. Drawing from code goes into the same image and only
 * schedules that copy. Resizes, shows and screen changes mark the image for rechecking, so it must
 * pass through ToolkitImage or EnsureImage before its pixels are attached. Input, activation and
 * close events are handed to the form, and posted messages are delivered from the event loop.
 */
#include "platform/vcl/qt/form_widget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/vcl/handler_guard.h"
#include "platform/vcl/qt/accessible_forms.h"
#include "platform/vcl/qt/native.h"
#include "platform/vcl/qt/posted_messages.h"
#include "platform/vcl/qt/qt_color.h"

namespace vcl {

namespace {

// Rows copied to the screen at a time: below the count at which Qt hands a copy to its
// worker threads.
constexpr int kRowsPerCopy = 64;

TShiftState ShiftStateOf(const QMouseEvent& event) {
  unsigned flags = 0;
  const Qt::KeyboardModifiers keys = event.modifiers();
  if (keys & Qt::ShiftModifier) flags |= ssShift;
  if (keys & Qt::AltModifier) flags |= ssAlt;
  if (keys & Qt::ControlModifier) flags |= ssCtrl;
  const Qt::MouseButtons buttons = event.buttons();
  if (buttons & Qt::LeftButton) flags |= ssLeft;
  if (buttons & Qt::RightButton) flags |= ssRight;
  if (buttons & Qt::MiddleButton) flags |= ssMiddle;
  // QWidget's default double-click handling calls mousePressEvent, so the second press arrives
  // there with this event type.
  if (event.type() == QEvent::MouseButtonDblClick) flags |= ssDouble;
  return TShiftState(flags);
}

// Queued, so it runs from the event loop once the paint has returned. The text is captured by
// value because the caught exception is gone by then.
void ReportAfterPaint(const std::string& text) {
  QMetaObject::invokeMethod(
      qApp, [text] { ReportException(std::runtime_error(text)); }, Qt::QueuedConnection);
}

}  // namespace

FormWidget::FormWidget(TForm& form, Qt::WindowFlags flags) : QWidget(nullptr, flags), form_(form) {
  // The paint event fills the whole exposed area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_QuitOnClose, false);
  UseAccessibleForms();
  posted_messages::Attach();
}

bool FormWidget::event(QEvent* event) {
  if (posted_messages::IsWakeUp(*event)) {
    posted_messages::Deliver();
    return true;
  }
  if (event->type() == QEvent::WindowActivate) form_.HandleActivation();
  switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::ScreenChangeInternal:
      // Only marks the check as stale; the next ToolkitImage call or paint compares sizes and
      // rebuilds if needed.
      imageChecked_ = false;
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

void FormWidget::DispatchGathered(TMessage& message) {
  // The changed rectangles are merged into one region, so a message causes at most one update
  // request here.
  canvasImage_.DrawBatch([&] { form_.DispatchMessage(message); },
                         [this](const std::vector<PixelRect>& changed) {
                           QRegion region;
                           for (const PixelRect& part : changed) region += ToClient(part);
                           if (!region.isEmpty()) update(region);
                         });
}

void FormWidget::InvalidateAll() {
  // Being in invalid_ is what makes a paint erase and call the handler; update() alone merely
  // copies the image again.
  invalid_ = QRegion(rect());
  update();
}

void FormWidget::InvalidateRect(const QRect& area) {
  invalid_ += area & rect();
  update(area);
}

bool FormWidget::EnsureImage() {
  const qreal ratio = devicePixelRatioF();
  // For example, 101 by 50 client pixels at ratio 1.5 need an image of 152 by 75.
  const QSize pixels(qRound(width() * ratio), qRound(height() * ratio));
  if (image_.size() == pixels && qFuzzyCompare(image_.devicePixelRatio(), ratio)) return false;
  QImage fresh(pixels, QImage::Format_RGB32);
  fresh.setDevicePixelRatio(ratio);
  fresh.fill(ToQColor(form_.Color()));
  // The old picture is carried over at the top left, so what was drawn from code survives until
  // the handler repaints; newly gained area shows the form's colour.
  if (!image_.isNull()) {
    QPainter painter(&fresh);
    painter.drawImage(QPoint(0, 0), image_);
  }
  image_ = fresh;
  // A new image has never been through the paint handler.
  invalid_ = QRegion(rect());
  return true;
}

QImage& FormWidget::ToolkitImage() {
  if (imageChecked_) return image_;
  // A rebuilt image is wholly invalid, and outside a paint nothing else here would schedule the
  // repaint.
  if (EnsureImage()) update();
  imageChecked_ = true;
  return image_;
}

// Attaches afresh on each call, since EnsureImage may have replaced the image and bits() may have
// moved its pixels. The stride is passed in pixels, hence the division by four bytes.
FormImage* FormWidget::AttachedImage() {
  const qreal dpr = image_.devicePixelRatio();
  const int ratio = qRound(dpr);
  // bits() gives the image's own pixels, copied first should a copy of the image share them.
  canvasImage_.Attach(PixelBlock{reinterpret_cast<std::uint32_t*>(image_.bits()), image_.width(),
                                 image_.height(), image_.bytesPerLine() / qsizetype{4}},
                      dpr);
  // A ratio of 1.25 rounds to 1, fails the comparison and yields null.
  if (ratio < 1 || !qFuzzyCompare(dpr, static_cast<qreal>(ratio))) return nullptr;
  return &canvasImage_;
}

// Rounds outwards so that partly touched client pixels are included. At ratio 2, device columns 3
// up to but excluding 7 become client columns 1 to 3, QRect's corners being inclusive.
QRect FormWidget::ToClient(const PixelRect& device) const {
  const int ratio = std::max(1, qRound(image_.devicePixelRatio()));
  return QRect(
      QPoint(device.left / ratio, device.top / ratio),
      QPoint((device.right + ratio - 1) / ratio - 1, (device.bottom + ratio - 1) / ratio - 1));
}

FormImage* FormWidget::Image() {
  ToolkitImage();
  return AttachedImage();
}

std::uint32_t FormWidget::PixelOf(TColor color) const {
  return ToQColor(color).rgb() | 0xff000000u;
}

const std::vector<PixelRect>* FormWidget::PaintClip() const {
  return painting_ ? &paintClipDevice_ : nullptr;
}

void FormWidget::Push(const PixelRect& changed) { update(ToClient(changed)); }

void FormWidget::FillOtherwise(const TRect& area, TColor color) {
  const QRect rect(QPoint(area.Left, area.Top), QPoint(area.Right - 1, area.Bottom - 1));
  {
    // Whole pixel cells in client coordinates, as near as the ratio allows.
    QPainter painter(&image_);
    // Keeps the handler's fills within the part that was just erased.
    if (painting_) painter.setClipRegion(paintClip_);
    painter.fillRect(rect, ToQColor(color));
  }
  // Inside painting, the paint itself copies the image to the screen afterwards.
  if (!painting_) update(rect);
}

void FormWidget::paintEvent(QPaintEvent* event) {
  EnsureImage();
  imageChecked_ = true;
  const QRegion exposed = event->region();
  const QRegion redraw = exposed & invalid_;
  // Removed before the handler runs, so anything the handler invalidates stays pending for the
  // next paint.
  invalid_ -= redraw;
  if (!redraw.isEmpty()) {
    paintClip_ = redraw;
    if (FormImage* image = AttachedImage()) {
      const int ratio = qRound(image_.devicePixelRatio());
      paintClipDevice_.clear();
      for (const QRect& part : redraw) {
        paintClipDevice_.push_back(PixelRect{part.left() * ratio, part.top() * ratio,
                                             (part.right() + 1) * ratio,
                                             (part.bottom() + 1) * ratio});
      }
      const std::uint32_t background = PixelOf(form_.Color());
      for (const PixelRect& part : paintClipDevice_) image->FillDevice(part, background);
    } else {
      QPainter painter(&image_);
      painter.setClipRegion(redraw);
      painter.fillRect(rect(), ToQColor(form_.Color()));
    }
    painting_ = true;
    if (auto handler = form_.OnPaint) {
      // The error box runs its own message loop, which must not start inside a paint.
      try {
        handler(&form_);
      } catch (const std::exception& error) {
        ReportAfterPaint(error.what());
      } catch (...) {
        ReportAfterPaint("Unknown exception");
      }
    }
    // Reached even when the handler throws, as both catches swallow the exception; left set, later
    // fills from code would stay clipped and unscheduled.
    painting_ = false;
  }
  QPainter painter(this);
  const qreal ratio = image_.devicePixelRatio();
  // Qt would spread a copy of many rows over a pool of worker threads, which then sit idle
  // holding their stacks and heaps; bands keep it on this thread.
  const int bandRows = std::max(1, qFloor(kRowsPerCopy / ratio));
  for (const QRect& part : exposed) {
    // At ratio 2 a band is 32 client rows, so 70 rows are copied as 32, 32 and 6. The target is in
    // client pixels, the source in device pixels.
    for (int top = part.top(); top <= part.bottom(); top += bandRows) {
      const QRect band(part.left(), top, part.width(), std::min(bandRows, part.bottom() - top + 1));
      painter.drawImage(
          band, image_,
          QRectF(band.x() * ratio, band.y() * ratio, band.width() * ratio, band.height() * ratio));
    }
  }
}

void FormWidget::closeEvent(QCloseEvent* event) {
  // The form decides through its own close handshake; the toolkit never closes it by itself.
  event->ignore();
  form_.Close();
}

void FormWidget::keyPressEvent(QKeyEvent* event) {
  // HandleEscape is asked only for a plain Escape; if it declines, the key takes the toolkit's
  // usual path.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
      form_.HandleEscape()) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void FormWidget::mousePressEvent(QMouseEvent* event) {
  TMouseButton button;
  switch (event->button()) {
    case Qt::LeftButton:
      button = mbLeft;
      leftPressed_ = true;
      break;
    case Qt::RightButton:
      button = mbRight;
      break;
    case Qt::MiddleButton:
      button = mbMiddle;
      break;
    default:
      return;
  }
  const QPoint at = event->position().toPoint();
  if (auto handler = form_.OnMouseDown) {
    RunHandler([&] { handler(&form_, button, ShiftStateOf(*event), at.x(), at.y()); });
  }
}

void FormWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !leftPressed_) return;
  // Cleared before the position test, so releasing outside cancels the click.
  leftPressed_ = false;
  if (!rect().contains(event->position().toPoint())) return;
  if (auto handler = form_.OnClick) RunHandler([&] { handler(&form_); });
}

QWidget* NativeWidget(const TForm& form) { return &FormWidget::Of(form); }

// May rebuild the image and schedule a repaint, although the form is const.
const QImage& CanvasImage(const TForm& form) { return FormWidget::Of(form).ToolkitImage(); }

}  // namespace vcl
