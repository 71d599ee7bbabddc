// The part of the application object that every backend shares: the forms it owns, the
// main loop's start and end, the error box, work run aside and the close requests that wait
// for it.
#include "platform/vcl/tapplication.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/vcl/close_origin.h"
#include "platform/vcl/handler_guard.h"

namespace vcl {

namespace {

struct WorkAside {
  bool running = false;
  // Forms whose close was asked for while the work ran, oldest first.
  std::vector<TForm*> closesAsked;
};

WorkAside& State() {
  static WorkAside state;
  return state;
}

TApplication g_application;

}  // namespace

TApplication* Application = &g_application;

void TApplication::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  StartToolkit();
}

std::string TApplication::Title() const { return title_; }

void TApplication::SetTitle(const std::string& title) { title_ = title; }

TForm* TApplication::MainForm() const { return mainForm_; }

void TApplication::AdoptForm(std::unique_ptr<TForm> form) {
  TForm& adopted = *form;
  forms_.push_back(std::move(form));
  if (mainForm_ == nullptr) mainForm_ = &adopted;
  FormAdopted(adopted);
  if (auto handler = adopted.OnCreate) RunHandler([&] { handler(&adopted); });
}

void TApplication::Run() {
  Initialize();
  if (mainForm_ != nullptr && !terminated_) {
    mainForm_->Show();
    mainForm_->BringToFront();
    if (!terminated_) RunMainLoop();
  }
  Shutdown();
}

void TApplication::Terminate() {
  terminated_ = true;
  WakeLoops();
}

bool TApplication::Terminated() const { return terminated_; }

void TApplication::ShowException(const std::exception& error) {
  MessageBox(error.what(), title_, MB_OK | MB_ICONERROR);
}

void TApplication::Shutdown() {
  while (!forms_.empty()) forms_.pop_back();
  mainForm_ = nullptr;
  // A later run in the same process (tests) starts afresh.
  terminated_ = false;
  ForgetSystemClose();
  if (!initialized_) return;
  initialized_ = false;
  ReleaseToolkit();
}

void TApplication::RunInBackground(const std::function<void()>& work) {
  WorkAside& state = State();
  state.running = true;
  std::exception_ptr error;
  try {
    RunAside(work);
  } catch (...) {
    error = std::current_exception();
  }
  EndWorkAside();
  if (error) std::rethrow_exception(error);
}

bool TApplication::DeferCloseWhileWorkingAside(TForm& form) {
  WorkAside& state = State();
  if (!state.running) return false;
  if (std::ranges::find(state.closesAsked, &form) == state.closesAsked.end()) {
    state.closesAsked.push_back(&form);
  }
  return true;
}

void TApplication::EndWorkAside() {
  WorkAside& state = State();
  state.running = false;
  // Asked again as the requests came: from the loop, after the caller's steps.
  for (TForm* form : std::exchange(state.closesAsked, {})) AskToCloseLater(*form);
}

[[noreturn]] void Halt(int exitCode) {
  std::fflush(nullptr);
  std::_Exit(exitCode);
}

}  // namespace vcl
