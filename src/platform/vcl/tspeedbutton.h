// A flat button. In a group (GroupIndex not 0) it stays down when clicked; with AllowAllUp
// a click on a down button brings it up again.
#pragma once

#include <string>

#include "platform/vcl/tcontrol.h"

namespace vcl {

class TSpeedButton : public TControl {
 public:
  explicit TSpeedButton(TWinControl* parent);

  std::string Caption() const;
  void SetCaption(const std::string& caption);
  int GroupIndex() const;
  void SetGroupIndex(int groupIndex);
  bool AllowAllUp() const;
  void SetAllowAllUp(bool allowAllUp);
  bool Down() const;
  void SetDown(bool down);
};

}  // namespace vcl
