// The application object: title, the forms it owns, the message loop, message boxes and the
// standard error box.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/vcl/tform.h"
#include "platform/vcl/tobject.h"
#include "platform/vcl/vcl_types.h"

namespace vcl {

class TApplication : public TObject {
 public:
  TApplication();
  // Destroys the forms it owns, newest first.
  ~TApplication() override;

  // Starts the window toolkit and routes SIGTERM, SIGINT, SIGHUP and the session's logout
  // to the main form's close request. Calling it again does nothing.
  void Initialize();

  std::string Title() const;
  void SetTitle(const std::string& title);
  // The icon of every window, from an image file or a built-in resource (":/..."); where the
  // same picture lies beside it drawn for other sizes, as <name>-<size>.<suffix>, those are
  // offered instead, each for its size.
  void SetIcon(const std::string& imagePath);

  // Constructs a form, hidden, and runs its OnCreate; `reference` is set before OnCreate
  // runs. The first form created becomes the main form.
  // Any further arguments go to the form's constructor.
  template <class T, class... Args>
  void CreateForm(T*& reference, Args&&... args) {
    static_assert(std::is_base_of_v<TForm, T>, "CreateForm makes forms");
    Initialize();
    auto form = std::make_unique<T>(std::forward<Args>(args)...);
    reference = form.get();
    AdoptForm(std::move(form));
  }
  TForm* MainForm() const;

  // Shows the main form and handles messages until the main form has closed or Terminate
  // was called. The forms are destroyed on return, as the program ends.
  void Run();
  // Ends the main message loop once control returns to it.
  void Terminate();
  bool Terminated() const;
  // Handles every message waiting now, then returns.
  void ProcessMessages();
  // Runs `work` on a thread of its own, at a lower priority than the program's, and returns
  // once it has ended, raising again here whatever it raised. Meanwhile posted messages
  // (MM_WIM_DATA), timers and paints are handled as in the message loop, while the user's
  // input (keys, mouse) waits until `work` is done and is handled after it: the calling
  // handler's steps follow each other as if `work` had run in place, and the program keeps
  // going. A close asked for meanwhile (the close box, a signal, the end of the session)
  // waits too, and is asked again once `work` has ended, so that nothing cuts it short. For
  // slow work in a handler, such as a settings save or a password's digest.
  void RunInBackground(const std::function<void()>& work);
  // True, with the form noted, while work runs aside: the form's close is asked again once
  // the work has ended.
  bool DeferCloseWhileWorkingAside(TForm& form);
  // The work aside has ended, whatever its caller does next (the end of a session waits for
  // it and goes on there): the closes asked for meanwhile are asked again.
  void EndWorkAside();

  // Application-modal: the forms take no input while it is open, posted messages are still
  // handled. One OK button; an icon only when `flags` asks for one. Returns IDOK.
  int MessageBox(const std::string& text, const std::string& caption, int flags = MB_OK);
  // The standard error box: the error's text, the error icon, the title as caption.
  void ShowException(const std::exception& error);

 private:
  struct Impl;
  // Backend: starts the window toolkit, once.
  void StartToolkit();
  void AdoptForm(std::unique_ptr<TForm> form);
  // Backend: the form has joined the application's forms (the first one as the main form),
  // before its OnCreate runs.
  void FormAdopted(TForm& form);
  // Backend: handles messages until the application is terminated.
  void RunMainLoop();
  // Backend: wakes every message loop running now, so that it sees the end.
  void WakeLoops();
  // Backend: runs `work` on its thread while the GUI thread handles all but the user's input.
  void RunAside(const std::function<void()>& work);
  // Backend: the form's close, asked for again from the loop.
  void AskToCloseLater(TForm& form);
  void Shutdown();
  // Backend: lets the toolkit go, once the forms have gone.
  void ReleaseToolkit();

  std::string title_;
  // Oldest first; destroyed newest first.
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
  bool initialized_ = false;
  bool terminated_ = false;
  std::unique_ptr<Impl> impl_;
};

// The program's one application object.
extern TApplication* Application;

// Ends the program at once with `exitCode`: no further handler runs and nothing is saved.
[[noreturn]] void Halt(int exitCode);

}  // namespace vcl
