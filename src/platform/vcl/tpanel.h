// A panel: a bevelled area that holds controls. Disabled, none of its controls takes input.
#pragma once

#include "platform/vcl/tcontrol.h"

namespace vcl {

enum TBevelCut { bvNone, bvLowered, bvRaised };

class TPanel : public TControl, public TWinControl {
 public:
  explicit TPanel(TWinControl* parent);

  TBevelCut BevelOuter() const;
  void SetBevelOuter(TBevelCut bevel);
  TBevelCut BevelInner() const;
  void SetBevelInner(TBevelCut bevel);
};

}  // namespace vcl
