// What check boxes and radio buttons share: a caption beside a mark that is ticked or not,
// by the user or from code.
#pragma once

#include <memory>
#include <string>

#include "platform/vcl/tcontrol.h"

namespace vcl {

class TCheckControl : public TControl {
 public:
  std::string Caption() const;
  void SetCaption(const std::string& caption);
  bool Checked() const;
  // A change runs OnClick, as a click does.
  void SetChecked(bool checked);
  // taLeftJustify puts the caption left of the mark; taRightJustify (the default) right.
  TAlignment Alignment() const;
  void SetAlignment(TAlignment alignment);

 protected:
  explicit TCheckControl(std::unique_ptr<ControlHooks> hooks);
};

}  // namespace vcl
