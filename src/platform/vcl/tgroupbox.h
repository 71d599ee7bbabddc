// A captioned frame that holds controls; the radio buttons in one group box choose among
// themselves.
#pragma once

#include <string>

#include "platform/vcl/tcontrol.h"

namespace vcl {

class TGroupBox : public TControl, public TWinControl {
 public:
  explicit TGroupBox(TWinControl* parent);

  std::string Caption() const;
  void SetCaption(const std::string& caption);
};

}  // namespace vcl
