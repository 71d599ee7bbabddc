// What check boxes and radio buttons share on Windows: a BUTTON control whose mark the
// library sets itself, so that a change from code runs OnClick as a click does and radio
// buttons on one parent exclude each other whatever their window styles.
#pragma once

#include "platform/vcl/win32/windows_api.h"

#include <string>

#include "platform/vcl/win32/control_impl.h"

namespace vcl {

struct CheckControlImpl : TControl::Impl {
  CheckControlImpl(TWinControl* parent, DWORD buttonStyle, bool exclusive);
  ~CheckControlImpl() override;

  void Command(WORD code) override;
  bool Checked() const { return checked; }
  void SetChecked(bool value);
  void SetCaption(const std::string& text);
  // taLeftJustify puts the caption left of the mark.
  void SetAlignment(TAlignment value);

  std::string caption;
  TAlignment alignment = taRightJustify;
  bool checked = false;
  // A radio button: checking it unchecks the others on its parent.
  bool exclusive;
};

}  // namespace vcl
