// One option of several: the radio buttons on one parent exclude each other.
#pragma once

#include "platform/vcl/tcheckcontrol.h"

namespace vcl {

class TRadioButton : public TCheckControl {
 public:
  explicit TRadioButton(TWinControl* parent);
};

}  // namespace vcl
