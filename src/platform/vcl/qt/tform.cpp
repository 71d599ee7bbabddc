#include "platform/vcl/tform.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <map>
#include <optional>

#include "platform/vcl/handler_guard.h"
#include "platform/vcl/qt/control_impl.h"
#include "platform/vcl/qt/display_connection.h"
#include "platform/vcl/qt/form_widget.h"
#include "platform/vcl/qt/modal_loops.h"
#include "platform/vcl/qt/other_copies.h"
#include "platform/vcl/qt/posted_messages.h"
#include "platform/vcl/tapplication.h"

namespace vcl {

namespace {

// How far a window steps aside from another copy's, and how often at most.
constexpr int kCascadeStep = 24;
constexpr int kMostCascadeSteps = 8;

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

struct TForm::Impl {
  std::unique_ptr<FormWidget> widget;
  std::unique_ptr<TCanvas> canvas;
  HWND handle = nullptr;
  std::string caption;
  TColor color = clBtnFace;
  TFormBorderStyle borderStyle = bsSizeable;
  TFormStyle formStyle = fsNormal;
  TPosition position = poDesigned;
  bool stayOnTop = false;
  bool placed = false;
  TModalResult modalResult = mrNone;
  QEventLoop* modalLoop = nullptr;
  // Where the program last asked the window to be: what it is told back where the window
  // system keeps positions to itself (Wayland), so that a saved position is never made up.
  std::optional<QPoint> askedPlace;

  // Moves the window to `place`, brought onto the screens there are now so that its whole
  // title bar can be reached: a stored place may come from a larger or a second screen.
  void MoveTo(QPoint place) {
    askedPlace = place;
    widget->move(ApartFromOtherCopies(WithinScreens(place)));
  }

  // A second copy of the program started with the same stored place would hide exactly
  // behind the first: it steps down and to the right, as windows cascade, until it stands
  // where no window with its caption stands.
  QPoint ApartFromOtherCopies(QPoint place) const {
    if (!widget->isVisible()) return place;
    const QPoint clientOffset = widget->geometry().topLeft() - widget->frameGeometry().topLeft();
    const QString title = widget->windowTitle();
    for (int step = 0; step < kMostCascadeSteps; ++step) {
      if (!OtherWindowAt(*widget, title, place + clientOffset)) break;
      place += QPoint(kCascadeStep, kCascadeStep);
    }
    return place;
  }

  QPoint WithinScreens(QPoint place) const {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) return place;
    // The frame as it will stand there; before the window manager has framed it, the
    // client area alone.
    const QRect frame = widget->frameGeometry();
    const int titleHeight = std::max(widget->geometry().top() - frame.top(), 1);
    const QRect titleBar(place, QSize(frame.width(), titleHeight));
    const QScreen* nearest = screens.first();
    qint64 nearestDistance = -1;
    for (const QScreen* screen : screens) {
      const QRect area = screen->availableGeometry();
      if (area.contains(titleBar)) return place;
      const qint64 dx = std::clamp(place.x(), area.left(), area.right()) - place.x();
      const qint64 dy = std::clamp(place.y(), area.top(), area.bottom()) - place.y();
      if (nearestDistance < 0 || dx * dx + dy * dy < nearestDistance) {
        nearest = screen;
        nearestDistance = dx * dx + dy * dy;
      }
    }
    // Out of reach: the whole window onto the nearest screen, as far as it fits.
    const QRect area = nearest->availableGeometry();
    return QPoint(
        std::clamp(place.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())),
        std::clamp(place.y(), area.top(),
                   std::max(area.top(), area.bottom() + 1 - frame.height())));
  }

  void ApplyWindowFlags() {
    const Qt::WindowFlags flags = FlagsFor(borderStyle, stayOnTop);
    if (QWindow* window = widget->windowHandle()) {
      // Changing the widget's flags would re-create a shown window (a hide and a show); the
      // native window changes its hints in place.
      widget->overrideWindowFlags(flags);
      window->setFlags(flags);
    } else {
      widget->setWindowFlags(flags);
    }
  }

  void ApplyClientSize(int width, int height) {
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
  impl_->widget = std::make_unique<FormWidget>(*this, FlagsFor(impl_->borderStyle, false));
  impl_->widget->resize(320, 240);
  impl_->canvas = std::make_unique<TCanvas>(*impl_->widget);
  NativeContainer::Attach(*this, impl_->widget.get(), impl_->widget.get(), this);
  impl_->handle = RegisterWindow(this);
}

TForm::~TForm() {
  // No thread may post to the widget once it starts to go away.
  UnregisterWindow(impl_->handle);
}

HWND TForm::Handle() const { return impl_->handle; }

std::string TForm::Caption() const { return impl_->caption; }

void TForm::SetCaption(const std::string& caption) {
  if (caption == impl_->caption) return;
  impl_->caption = caption;
  impl_->widget->setWindowTitle(QString::fromStdString(caption));
}

TColor TForm::Color() const { return impl_->color; }

void TForm::SetColor(TColor color) {
  if (color == impl_->color) return;
  impl_->color = color;
  impl_->widget->InvalidateAll();
}

int TForm::Left() const {
  if (impl_->askedPlace && !WindowsPlaceable()) return impl_->askedPlace->x();
  return impl_->widget->x();
}

void TForm::SetLeft(int left) {
  if (left == Left()) return;
  impl_->MoveTo(QPoint(left, Top()));
}

int TForm::Top() const {
  if (impl_->askedPlace && !WindowsPlaceable()) return impl_->askedPlace->y();
  return impl_->widget->y();
}

void TForm::SetTop(int top) {
  if (top == Top()) return;
  impl_->MoveTo(QPoint(Left(), top));
}

void TForm::MoveTo(int left, int top) {
  if (left == Left() && top == Top()) return;
  impl_->MoveTo(QPoint(left, top));
}

int TForm::ClientWidth() const { return impl_->widget->width(); }

void TForm::SetClientWidth(int width) {
  width = std::max(width, 0);
  if (width == ClientWidth()) return;
  impl_->ApplyClientSize(width, ClientHeight());
}

int TForm::ClientHeight() const { return impl_->widget->height(); }

void TForm::SetClientHeight(int height) {
  height = std::max(height, 0);
  if (height == ClientHeight()) return;
  impl_->ApplyClientSize(ClientWidth(), height);
}

TFormBorderStyle TForm::BorderStyle() const { return impl_->borderStyle; }

void TForm::SetBorderStyle(TFormBorderStyle style) {
  if (style == impl_->borderStyle) return;
  impl_->borderStyle = style;
  impl_->ApplyWindowFlags();
  impl_->ApplyClientSize(ClientWidth(), ClientHeight());
}

TFormStyle TForm::FormStyle() const { return impl_->formStyle; }

void TForm::SetFormStyle(TFormStyle style) {
  if (style == impl_->formStyle) return;
  impl_->formStyle = style;
  SetStayOnTop(style == fsStayOnTop);
}

TPosition TForm::Position() const { return impl_->position; }

void TForm::SetPosition(TPosition position) { impl_->position = position; }

bool TForm::Visible() const { return impl_->widget->isVisible(); }

void TForm::Show() {
  if (!impl_->placed) {
    impl_->placed = true;
    if (impl_->position == poScreenCenter) impl_->CentreOnScreen(Width(), Height());
  }
  impl_->widget->show();
  // Where the window system neither places windows nor need activate a new one (Wayland),
  // being shown is the window's first activation.
  if (!WindowsPlaceable()) HandleActivation();
}

void TForm::Hide() { impl_->widget->hide(); }

void TForm::Close() {
  if (impl_->modalLoop != nullptr) {
    SetModalResult(mrCancel);
    return;
  }
  const TCloseAction action = RunCloseHandlers();
  if (action == caNone) return;
  if (Application->MainForm() == this) {
    Hide();
    Application->Terminate();
  } else if (action == caMinimize) {
    impl_->widget->showMinimized();
  } else {
    // caFree hides too: the application frees its forms when the program ends.
    Hide();
  }
}

TModalResult TForm::ShowModal() {
  impl_->modalResult = mrNone;
  impl_->widget->setWindowModality(Qt::ApplicationModal);
  Show();
  impl_->widget->activateWindow();
  for (;;) {
    QEventLoop loop;
    impl_->modalLoop = &loop;
    ModalLoops().push_back(&loop);
    if (impl_->modalResult == mrNone && !Application->Terminated()) loop.exec();
    ModalLoops().pop_back();
    impl_->modalLoop = nullptr;
    if (Application->Terminated()) {
      impl_->modalResult = mrCancel;
      break;
    }
    if (RunCloseHandlers() != caNone) break;
    impl_->modalResult = mrNone;
  }
  Hide();
  impl_->widget->setWindowModality(Qt::NonModal);
  return impl_->modalResult;
}

bool TForm::ShownModally() const { return impl_->widget->windowModality() != Qt::NonModal; }

TModalResult TForm::ModalResult() const { return impl_->modalResult; }

void TForm::SetModalResult(TModalResult result) {
  impl_->modalResult = result;
  if (result != mrNone && impl_->modalLoop != nullptr) impl_->modalLoop->exit(0);
}

void TForm::Invalidate() { impl_->widget->InvalidateAll(); }

TCanvas* TForm::Canvas() { return impl_->canvas.get(); }

bool TForm::PostWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  posted_messages::Post(*impl_->widget, TMessage{msg, wParam, lParam, 0});
  return true;
}

void TForm::SetStayOnTop(bool onTop) {
  if (onTop == impl_->stayOnTop) return;
  impl_->stayOnTop = onTop;
  impl_->ApplyWindowFlags();
}

}  // namespace vcl
