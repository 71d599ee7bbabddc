// A check box: ticked or not, by the user or from code.
#pragma once

#include "platform/vcl/tcheckcontrol.h"

namespace vcl {

class TCheckBox : public TCheckControl {
 public:
  explicit TCheckBox(TWinControl* parent);
};

}  // namespace vcl
