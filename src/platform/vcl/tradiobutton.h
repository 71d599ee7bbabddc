// One option of several: the radio buttons on one parent exclude each other.
#pragma once

#include <string>

#include "platform/vcl/tcontrol.h"

namespace vcl {

class TRadioButton : public TControl {
 public:
  explicit TRadioButton(TWinControl* parent);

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
