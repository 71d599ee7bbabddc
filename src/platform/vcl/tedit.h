// A one-line edit box. Its colour is its background and stays when it is disabled.
#pragma once

#include <string>

#include "platform/vcl/tcontrol.h"

namespace vcl {

class TEdit : public TControl {
 public:
  explicit TEdit(TWinControl* parent);

  // What the box holds now, typed or set.
  std::string Text() const;
  void SetText(const std::string& text);
  bool ReadOnly() const;
  void SetReadOnly(bool readOnly);
  // Not '\0': every character shows as a mask.
  char PasswordChar() const;
  void SetPasswordChar(char mask);
};

}  // namespace vcl
