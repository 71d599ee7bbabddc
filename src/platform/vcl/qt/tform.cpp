#include "platform/vcl/tform.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <optional>

#include "platform/vcl/handler_guard.h"
#include "platform/vcl/qt/control_impl.h"
#include "platform/vcl/qt/display_connection.h"
#include "platform/vcl/qt/form_widget.h"
#include "platform/vcl/qt/modal_loops.h"
#include "platform/vcl/qt/other_copies.h"
#include "platform/vcl/qt/posted_messages.h"
#include "platform/vcl/tapplication.h"
#include "platform/winuser/window_target.h"

namespace vcl {

namespace {

Qt::WindowFlags FlagsFor(TFormBorderStyle border, bool stayOnTop) {
  Qt::WindowFlags flags = Qt::Window;
  if (border == bsDialog) {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
  }
  flags.setFlag(Qt::WindowStaysOnTopHint, stayOnTop);
  return flags;
}

}  // namespace

// The form as the device's message posting finds it under its handle: Qt has no window
// handles to post to.
class PostedTo final : public WindowTarget {
 public:
  explicit PostedTo(TForm& form) : form_(form) {}
  bool PostWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    return form_.PostWindowMessage(msg, wParam, lParam);
  }

 private:
  TForm& form_;
};

struct TForm::Impl {
  std::unique_ptr<FormWidget> widget;
  std::unique_ptr<TCanvas> canvas;
  std::unique_ptr<PostedTo> postedTo;
  HWND handle = nullptr;
  // The stacking the window's flags ask for now: changing the flags may re-create a window,
  // so they are written again only when this changes.
  bool flagsOnTop = false;
  QEventLoop* modalLoop = nullptr;
  // Where the program last asked the window to be: what it is told back where the window
  // system keeps positions to itself (Wayland), so that a saved position is never made up.
  std::optional<QPoint> askedPlace;

  void ApplyWindowFlags(TFormBorderStyle borderStyle) {
    const Qt::WindowFlags flags = FlagsFor(borderStyle, flagsOnTop);
    if (QWindow* window = widget->windowHandle()) {
      // Changing the widget's flags would re-create a shown window (a hide and a show); the
      // native window changes its hints in place.
      widget->overrideWindowFlags(flags);
      window->setFlags(flags);
    } else {
      widget->setWindowFlags(flags);
    }
  }

  void ApplyClientSize(TFormBorderStyle borderStyle, int width, int height) {
    if (borderStyle == bsDialog) {
      widget->setFixedSize(width, height);
    } else {
      widget->setMinimumSize(0, 0);
      widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
      widget->resize(width, height);
    }
  }

  void CentreOnScreen(int outerWidth, int outerHeight) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->geometry();
    const int left = std::max(area.left(), area.left() + (area.width() - outerWidth) / 2);
    const int top = std::max(area.top(), area.top() + (area.height() - outerHeight) / 2);
    widget->move(left, top);
  }
};

FormWidget& FormWidget::Of(const TForm& form) { return *form.impl_->widget; }

TForm::TForm() : impl_(std::make_unique<Impl>()) {
  if (QCoreApplication::instance() == nullptr) Application->Initialize();
  impl_->widget = std::make_unique<FormWidget>(*this, FlagsFor(borderStyle_, false));
  impl_->widget->resize(320, 240);
  impl_->canvas = std::make_unique<TCanvas>(*impl_->widget);
  NativeContainer::Attach(*this, impl_->widget.get(), impl_->widget.get(), this);
  impl_->postedTo = std::make_unique<PostedTo>(*this);
  impl_->handle = RegisterWindow(impl_->postedTo.get());
}

TForm::~TForm() {
  // No thread may post to the widget once it starts to go away.
  UnregisterWindow(impl_->handle);
}

HWND TForm::Handle() const { return impl_->handle; }

void TForm::ApplyCaption() { impl_->widget->setWindowTitle(QString::fromStdString(caption_)); }

int TForm::Left() const {
  if (impl_->askedPlace && !WindowsPlaceable()) return impl_->askedPlace->x();
  return impl_->widget->x();
}

int TForm::Top() const {
  if (impl_->askedPlace && !WindowsPlaceable()) return impl_->askedPlace->y();
  return impl_->widget->y();
}

void TForm::MoveOuterTo(int left, int top) {
  impl_->askedPlace = QPoint(left, top);
  impl_->widget->move(left, top);
}

std::vector<WorkArea> TForm::WorkAreas() const {
  // Where the window system keeps positions to itself (Wayland) the move is only asked for.
  if (!WindowsPlaceable()) return {};
  std::vector<WorkArea> areas;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->availableGeometry();
    areas.push_back({area.left(), area.top(), area.width(), area.height()});
  }
  return areas;
}

WindowFrame TForm::Frame() const {
  const QRect frame = impl_->widget->frameGeometry();
  const QPoint clientOffset = impl_->widget->geometry().topLeft() - frame.topLeft();
  return {frame.width(), frame.height(), {clientOffset.x(), clientOffset.y()}};
}

bool TForm::OtherCopyAt(ScreenPoint clientOrigin) const {
  return OtherWindowAt(*impl_->widget, impl_->widget->windowTitle(),
                       QPoint(clientOrigin.x, clientOrigin.y));
}

int TForm::ClientWidth() const { return impl_->widget->width(); }

int TForm::ClientHeight() const { return impl_->widget->height(); }

void TForm::ApplyClientSize(int width, int height) {
  impl_->ApplyClientSize(borderStyle_, width, height);
}

void TForm::ApplyBorderStyle() {
  impl_->ApplyWindowFlags(borderStyle_);
  impl_->ApplyClientSize(borderStyle_, ClientWidth(), ClientHeight());
}

void TForm::ApplyStayOnTop() {
  if (stayOnTop_ == impl_->flagsOnTop) return;
  impl_->flagsOnTop = stayOnTop_;
  impl_->ApplyWindowFlags(borderStyle_);
}

bool TForm::Visible() const { return impl_->widget->isVisible(); }

void TForm::CentreOnScreen() { impl_->CentreOnScreen(Width(), Height()); }

void TForm::ShowOnScreen() {
  impl_->widget->show();
  // Where the window system neither places windows nor need activate a new one (Wayland),
  // being shown is the window's first activation.
  if (!WindowsPlaceable()) HandleActivation();
}

void TForm::Hide() { impl_->widget->hide(); }

void TForm::Minimize() { impl_->widget->showMinimized(); }

void TForm::BringToFront() { impl_->widget->activateWindow(); }

void TForm::BeginModalShow() { impl_->widget->setWindowModality(Qt::ApplicationModal); }

void TForm::RunMessagesUntil(const std::function<bool()>& done) {
  QEventLoop loop;
  impl_->modalLoop = &loop;
  ModalLoops().push_back(&loop);
  while (!done() && !Application->Terminated()) loop.exec();
  ModalLoops().pop_back();
  impl_->modalLoop = nullptr;
}

void TForm::WakeModalLoop() {
  if (impl_->modalLoop != nullptr) impl_->modalLoop->exit(0);
}

void TForm::EndModalShow() {
  Hide();
  impl_->widget->setWindowModality(Qt::NonModal);
}

void TForm::Invalidate() { impl_->widget->InvalidateAll(); }

TCanvas* TForm::Canvas() { return impl_->canvas.get(); }

bool TForm::PostWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  posted_messages::Post(*impl_->widget, TMessage{msg, wParam, lParam, 0});
  return true;
}

}  // namespace vcl
