// The part of a form that every backend shares: the designed frame, the close handshake's
// handlers, and the window messages' handlers.
#include "platform/vcl/tform.h"

#include "platform/vcl/handler_guard.h"

namespace vcl {

int TForm::Width() const { return ClientWidth() + kFrameWidth; }

void TForm::SetWidth(int width) { SetClientWidth(width - kFrameWidth); }

int TForm::Height() const { return ClientHeight() + kFrameHeight; }

void TForm::SetHeight(int height) { SetClientHeight(height - kFrameHeight); }

void TForm::SetVisible(bool visible) {
  if (visible) {
    Show();
  } else {
    Hide();
  }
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

std::string TForm::WindowCaption() const { return Caption(); }

void TForm::HandleActivation() {
  // Only the first activation counts: not a return from another program or a dialog.
  if (activated_) return;
  activated_ = true;
  if (auto handler = OnActivate) RunHandler([&] { handler(this); });
}

bool TForm::HandleEscape() {
  if (!ShownModally()) return false;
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
