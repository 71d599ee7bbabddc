// A timer: OnTimer runs on the GUI thread every Interval milliseconds while the timer is
// enabled, from whichever message loop is running (a modal dialog's or a message box's
// included). Turning Enabled off and on again starts the interval afresh.
#pragma once

#include <functional>
#include <memory>

#include "platform/vcl/tobject.h"

namespace vcl {

class TTimer : public TObject {
 public:
  // Enabled, with an interval of 1000 ms.
  TTimer();
  ~TTimer() override;

  unsigned Interval() const;
  void SetInterval(unsigned milliseconds);
  bool Enabled() const;
  void SetEnabled(bool enabled);

  std::function<void(TObject* Sender)> OnTimer;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vcl
