/*
 * Puts a check box on a Qt QCheckBox held by a CheckControlImpl, and forwards caption, tick and
 * alignment to it. Checked asks the widget itself.
 */
#include "platform/vcl/tcheckbox.h"

#include <QCheckBox>

#include "platform/vcl/check_control.h"

namespace vcl {

namespace {

// The cast is unchecked; it holds because the constructor below passes a CheckControlImpl to
// TControl.
CheckControlImpl& Of(TControl::Impl& impl) { return static_cast<CheckControlImpl&>(impl); }

}  // namespace

TCheckBox::TCheckBox(TWinControl* parent)
    : TControl(std::make_unique<CheckControlImpl>(parent, new QCheckBox)) {}

std::string TCheckBox::Caption() const { return Of(Base()).Caption(); }

void TCheckBox::SetCaption(const std::string& caption) { Of(Base()).SetCaption(caption); }

bool TCheckBox::Checked() const { return Of(Base()).Button().isChecked(); }

void TCheckBox::SetChecked(bool checked) { Of(Base()).SetChecked(checked); }

TAlignment TCheckBox::Alignment() const { return Of(Base()).alignment; }

void TCheckBox::SetAlignment(TAlignment alignment) { Of(Base()).SetAlignment(alignment); }

}  // namespace vcl
