// A top-level window of the program: caption, frame, size and place, background colour,
// events and window messages. The toolkit stays behind the pointer to its implementation,
// so the program's forms compile against this header alone.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/form_placement.h"
#include "platform/vcl/tcanvas.h"
#include "platform/vcl/tcontrol.h"
#include "platform/vcl/tobject.h"
#include "platform/vcl/vcl_types.h"

namespace vcl {

class FormWidget;
class FormWindow;

class TForm : public TWinControl {
 public:
  // The frame the layout was designed for: outer size = client size + this. Real frames
  // differ between desktops, so the outer size is defined rather than measured.
  static constexpr int kFrameWidth = 8;
  static constexpr int kFrameHeight = 25;

  // Created hidden. Creates the application's toolkit first if the program has not.
  TForm();
  ~TForm() override;

  // Valid from construction until destruction; messages posted to it reach the handlers
  // set with SetMessageHandler.
  HWND Handle() const;

  std::string Caption() const;
  void SetCaption(const std::string& caption);
  TColor Color() const;
  void SetColor(TColor color);

  // Screen position of the outer window.
  int Left() const;
  void SetLeft(int left);
  int Top() const;
  void SetTop(int top);
  // Both at once: a place on a screen of another scale is reached in one move, not through a
  // first step whose change of scale would shift the second.
  void MoveTo(int left, int top);
  int Width() const;
  void SetWidth(int width);
  int Height() const;
  void SetHeight(int height);
  int ClientWidth() const;
  void SetClientWidth(int width);
  int ClientHeight() const;
  void SetClientHeight(int height);

  TFormBorderStyle BorderStyle() const;
  void SetBorderStyle(TFormBorderStyle style);
  TFormStyle FormStyle() const;
  void SetFormStyle(TFormStyle style);
  TPosition Position() const;
  void SetPosition(TPosition position);

  bool Visible() const;
  void SetVisible(bool visible);
  void Show();
  void Hide();
  // Asks to close, exactly as the close box does: OnCloseQuery, then OnClose. A form shown
  // modally gets the modal result mrCancel instead, and closes through the same handlers.
  void Close();

  // Shows the form application-modal and handles messages, posted ones included, until a
  // modal result is set and the close handlers allow it; then hides the form and returns the
  // result. Ending the application ends it with mrCancel.
  TModalResult ShowModal();
  TModalResult ModalResult() const;
  void SetModalResult(TModalResult result);
  // Asks for the whole client area to be painted again: erased, then OnPaint.
  void Invalidate();
  // Draws on the form's image, from the paint handler or from anywhere else on the GUI
  // thread.
  TCanvas* Canvas();

  // The handler for one window message number; messages without a handler are ignored.
  void SetMessageHandler(UINT msg, std::function<void(TMessage&)> handler);
  // Handles a message at once, on the calling (GUI) thread, and returns its Result.
  std::intptr_t Perform(UINT msg, WPARAM wParam, LPARAM lParam);

  std::function<void(TObject* Sender)> OnCreate;
  std::function<void(TObject* Sender)> OnActivate;
  std::function<void(TObject* Sender)> OnPaint;
  std::function<void(TObject* Sender)> OnClick;
  std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>
      OnMouseDown;
  std::function<void(TObject* Sender, bool& CanClose)> OnCloseQuery;
  std::function<void(TObject* Sender, TCloseAction& Action)> OnClose;

  // Queues a message for the form from any thread; it is handled later on the GUI thread.
  // False when the window system refused it.
  bool PostWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  // GUI thread only: keep above other windows, or stack normally. Never moves, resizes or
  // activates the window.
  void SetStayOnTop(bool onTop);

 private:
  // The backend's window behind the form (Qt's widget, or the Win32 window).
  friend class FormWidget;
  friend class FormWindow;
  friend class TApplication;
  struct Impl;

  // Backend hooks: each makes its system's calls for a rule decided here.
  void ApplyCaption();
  void ApplyBorderStyle();
  // The stacking as stayOnTop_ says.
  void ApplyStayOnTop();
  void ApplyClientSize(int width, int height);
  // The outer window's top left corner to (left, top), in the screen's pixels.
  void MoveOuterTo(int left, int top);
  // For the placement's rules (form_placement.h): the screens' work areas (none where the
  // window system keeps the placing of windows to itself), the window's frame as it stands,
  // and whether another window with this form's caption, of this or another running copy
  // of the program, has its client area's top left corner at `clientOrigin`.
  std::vector<WorkArea> WorkAreas() const;
  WindowFrame Frame() const;
  bool OtherCopyAt(ScreenPoint clientOrigin) const;
  // Centred on the screen, at its first showing (poScreenCenter).
  void CentreOnScreen();
  void ShowOnScreen();
  void Minimize();
  // Brings the window to the front and gives it the keyboard.
  void BringToFront();
  // The program's other windows stop taking input while the form is shown modally.
  void BeginModalShow();
  // Handles messages, posted ones included, until `done` holds or the application ends.
  void RunMessagesUntil(const std::function<bool()>& done);
  // Makes the loop of RunMessagesUntil look at its condition again.
  void WakeModalLoop();
  // Hides the form shown modally, and the other windows take input again.
  void EndModalShow();

  // The place the program asks for, brought onto the screens and apart from other copies.
  void PlaceAt(int left, int top);
  void HandleActivation();
  // Escape leaves a form shown modally (the settings) as its close box does; a window shown
  // plainly (the meter) is not closed by a stray key. True when the key was taken.
  bool HandleEscape();
  // OnCloseQuery, then OnClose; the close action, or caNone when the close was refused.
  TCloseAction RunCloseHandlers();
  void DispatchMessage(TMessage& message);

  // Kept alike by every backend.
  std::map<UINT, std::function<void(TMessage&)>> messageHandlers_;
  std::string caption_;
  TColor color_ = clBtnFace;
  TFormBorderStyle borderStyle_ = bsSizeable;
  TFormStyle formStyle_ = fsNormal;
  TPosition position_ = poDesigned;
  bool stayOnTop_ = false;
  // Given its first place, as Position says, at its first showing.
  bool placed_ = false;
  // Between ShowModal's show and its return.
  bool modal_ = false;
  TModalResult modalResult_ = mrNone;
  bool activated_ = false;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vcl
