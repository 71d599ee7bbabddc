// A check box: ticked or not, by the user or from code.
#pragma once

#include <string>

#include "platform/vcl/tcontrol.h"

namespace vcl {

class TCheckBox : public TControl {
 public:
  explicit TCheckBox(TWinControl* parent);

  std::string Caption() const;
  void SetCaption(const std::string& caption);
  bool Checked() const;
  // A change runs OnClick, as a click does.
  void SetChecked(bool checked);
  // taLeftJustify puts the caption left of the mark; taRightJustify (the default) right.
  TAlignment Alignment() const;
  void SetAlignment(TAlignment alignment);
};

}  // namespace vcl
