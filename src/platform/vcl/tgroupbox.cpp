/*
 * Backs a group box with the control NewGroupBox builds; the caption is read from and changed
 * through its hooks.
 */
#include "platform/vcl/tgroupbox.h"

#include "platform/vcl/control_factory.h"

namespace vcl {

TGroupBox::TGroupBox(TWinControl* parent) : TControl(NewGroupBox(parent)) {
  Hooks().HoldControls(*this);
}

std::string TGroupBox::Caption() const { return Hooks().state.caption; }

void TGroupBox::SetCaption(const std::string& caption) { Hooks().ChangeCaption(caption); }

}  // namespace vcl
