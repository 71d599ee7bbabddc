// The part of the application object that every backend shares: work run aside, and the
// close requests that wait for it.
#include "platform/vcl/tapplication.h"

#include <algorithm>
#include <utility>
#include <vector>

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

}  // namespace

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

}  // namespace vcl
