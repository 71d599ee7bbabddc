#include "platform/vcl/tcheckcontrol.h"

#include "platform/vcl/qt/check_control.h"

namespace vcl {

namespace {

CheckControlImpl& Of(TControl::Impl& impl) { return static_cast<CheckControlImpl&>(impl); }

}  // namespace

TCheckControl::TCheckControl(std::unique_ptr<Impl> impl) : TControl(std::move(impl)) {}

std::string TCheckControl::Caption() const { return Of(Base()).Caption(); }

void TCheckControl::SetCaption(const std::string& caption) { Of(Base()).SetCaption(caption); }

bool TCheckControl::Checked() const { return Of(Base()).Button().isChecked(); }

void TCheckControl::SetChecked(bool checked) { Of(Base()).SetChecked(checked); }

TAlignment TCheckControl::Alignment() const { return Of(Base()).alignment; }

void TCheckControl::SetAlignment(TAlignment alignment) { Of(Base()).SetAlignment(alignment); }

}  // namespace vcl
