#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/tcheckcontrol.h"

#include "platform/vcl/tcheckbox.h"
#include "platform/vcl/tradiobutton.h"
#include "platform/vcl/win32/check_control.h"

namespace vcl {

namespace {
CheckControlImpl& Of(TControl::Impl& impl) { return static_cast<CheckControlImpl&>(impl); }
}  // namespace

TCheckControl::TCheckControl(std::unique_ptr<Impl> impl) : TControl(std::move(impl)) {}

std::string TCheckControl::Caption() const { return Of(Base()).caption; }

void TCheckControl::SetCaption(const std::string& caption) { Of(Base()).SetCaption(caption); }

bool TCheckControl::Checked() const { return Of(Base()).Checked(); }

void TCheckControl::SetChecked(bool checked) { Of(Base()).SetChecked(checked); }

TAlignment TCheckControl::Alignment() const { return Of(Base()).alignment; }

void TCheckControl::SetAlignment(TAlignment alignment) { Of(Base()).SetAlignment(alignment); }

TCheckBox::TCheckBox(TWinControl* parent)
    : TCheckControl(std::make_unique<CheckControlImpl>(parent, BS_CHECKBOX, false)) {}

TRadioButton::TRadioButton(TWinControl* parent)
    : TCheckControl(std::make_unique<CheckControlImpl>(parent, BS_RADIOBUTTON, true)) {}

}  // namespace vcl
