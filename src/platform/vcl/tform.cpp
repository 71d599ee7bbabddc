// The part of a form that every backend shares: its state and the rules of its setters, the
// designed frame, the first placement, the close, the modal loop, and the window messages'
// handlers. The backend's hooks only make the system's calls.
#include "platform/vcl/tform.h"

#include <algorithm>

#include "platform/vcl/handler_guard.h"

namespace vcl {

namespace {

// A setter's rule: a value equal to the stored one changes nothing and redraws nothing.
// True when `value` differed, and is stored now.
template <class T>
bool StoreChanged(T& stored, const T& value) {
  if (stored == value) return false;
  stored = value;
  return true;
}

}  // namespace

std::string TForm::Caption() const { return caption_; }

void TForm::SetCaption(const std::string& caption) {
  if (StoreChanged(caption_, caption)) ApplyCaption();
}

TColor TForm::Color() const { return color_; }

void TForm::SetColor(TColor color) {
  if (StoreChanged(color_, color)) Invalidate();
}

void TForm::SetLeft(int left) {
  if (left == Left()) return;
  PlaceAt(left, Top());
}

void TForm::SetTop(int top) {
  if (top == Top()) return;
  PlaceAt(Left(), top);
}

void TForm::MoveTo(int left, int top) {
  if (left == Left() && top == Top()) return;
  PlaceAt(left, top);
}

void TForm::PlaceAt(int left, int top) {
  const WindowFrame frame = Frame();
  ScreenPoint place = WithinScreens({left, top}, frame, WorkAreas());
  // Only a window on the screen can stand behind another.
  if (Visible()) {
    place = ApartFromOtherCopies(place, frame.clientOffset,
                                 [this](ScreenPoint origin) { return OtherCopyAt(origin); });
  }
  MoveOuterTo(place.x, place.y);
}

void TForm::SetClientWidth(int width) {
  width = std::max(width, 0);
  if (width == ClientWidth()) return;
  ApplyClientSize(width, ClientHeight());
}

void TForm::SetClientHeight(int height) {
  height = std::max(height, 0);
  if (height == ClientHeight()) return;
  ApplyClientSize(ClientWidth(), height);
}

int TForm::Width() const { return ClientWidth() + kFrameWidth; }

void TForm::SetWidth(int width) { SetClientWidth(width - kFrameWidth); }

int TForm::Height() const { return ClientHeight() + kFrameHeight; }

void TForm::SetHeight(int height) { SetClientHeight(height - kFrameHeight); }

TFormBorderStyle TForm::BorderStyle() const { return borderStyle_; }

void TForm::SetBorderStyle(TFormBorderStyle style) {
  if (StoreChanged(borderStyle_, style)) ApplyBorderStyle();
}

TFormStyle TForm::FormStyle() const { return formStyle_; }

void TForm::SetFormStyle(TFormStyle style) {
  if (StoreChanged(formStyle_, style)) SetStayOnTop(style == fsStayOnTop);
}

void TForm::SetStayOnTop(bool onTop) {
  // Applied even when unchanged: another window that has since taken the top of the
  // topmost band is answered by raising this one above it again.
  stayOnTop_ = onTop;
  ApplyStayOnTop();
}

TPosition TForm::Position() const { return position_; }

void TForm::SetPosition(TPosition position) { position_ = position; }

void TForm::Show() {
  if (!placed_) {
    placed_ = true;
    if (position_ == poScreenCenter) CentreOnScreen();
  }
  ShowOnScreen();
}

void TForm::SetVisible(bool visible) {
  if (visible) {
    Show();
  } else {
    Hide();
  }
}

void TForm::Close() {
  if (modal_) {
    SetModalResult(mrCancel);
    return;
  }
  const TCloseAction action = RunCloseHandlers();
  if (action == caNone) return;
  if (Application->MainForm() == this) {
    Hide();
    Application->Terminate();
  } else if (action == caMinimize) {
    Minimize();
  } else {
    // caFree hides too: the application frees its forms when the program ends.
    Hide();
  }
}

TModalResult TForm::ShowModal() {
  modalResult_ = mrNone;
  modal_ = true;
  BeginModalShow();
  Show();
  BringToFront();
  for (;;) {
    RunMessagesUntil([this] { return modalResult_ != mrNone; });
    if (Application->Terminated()) {
      modalResult_ = mrCancel;
      break;
    }
    if (RunCloseHandlers() != caNone) break;
    modalResult_ = mrNone;
  }
  EndModalShow();
  modal_ = false;
  return modalResult_;
}

TModalResult TForm::ModalResult() const { return modalResult_; }

void TForm::SetModalResult(TModalResult result) {
  modalResult_ = result;
  if (result != mrNone && modal_) WakeModalLoop();
}

TCloseAction TForm::RunCloseHandlers() {
  // Work run aside (a settings save) is never cut short by the close that follows.
  if (Application->DeferCloseWhileWorkingAside(*this)) return caNone;
  bool canClose = true;
  if (auto query = OnCloseQuery) {
    // A handler that fails refuses the close.
    if (!RunHandler([&] { query(this, canClose); })) return caNone;
  }
  if (!canClose) return caNone;
  TCloseAction action = caHide;
  if (auto close = OnClose) {
    if (!RunHandler([&] { close(this, action); })) return caNone;
  }
  return action;
}

void TForm::SetMessageHandler(UINT msg, std::function<void(TMessage&)> handler) {
  if (handler) {
    messageHandlers_[msg] = std::move(handler);
  } else {
    messageHandlers_.erase(msg);
  }
}

std::intptr_t TForm::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
  TMessage message{msg, wParam, lParam, 0};
  DispatchMessage(message);
  return message.Result;
}

void TForm::HandleActivation() {
  // Only the first activation counts: not a return from another program or a dialog.
  if (activated_) return;
  activated_ = true;
  if (auto handler = OnActivate) RunHandler([&] { handler(this); });
}

bool TForm::HandleEscape() {
  if (!modal_) return false;
  Close();
  return true;
}

void TForm::DispatchMessage(TMessage& message) {
  const auto it = messageHandlers_.find(message.Msg);
  if (it == messageHandlers_.end()) return;
  // A copy, so that a handler may replace itself.
  auto handler = it->second;
  RunHandler([&] { handler(message); });
}

}  // namespace vcl
