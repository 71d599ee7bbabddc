// A push button. A click gives its form the button's modal result, when it has one, before
// OnClick runs.
#pragma once

#include <string>

#include "platform/vcl/tcontrol.h"

namespace vcl {

class TButton : public TControl {
 public:
  explicit TButton(TWinControl* parent);

  std::string Caption() const;
  void SetCaption(const std::string& caption);
  TModalResult ModalResult() const;
  void SetModalResult(TModalResult result);
};

}  // namespace vcl
