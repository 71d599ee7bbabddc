/*
 * Puts a QRadioButton inside a CheckControlImpl and forwards caption, mark and alignment calls to
 * it.
 */
#include "platform/vcl/tradiobutton.h"

#include <QRadioButton>

#include "platform/vcl/check_control.h"

namespace vcl {

namespace {

// The cast is unchecked; it holds because the constructor below hands TControl a CheckControlImpl.
CheckControlImpl& Of(TControl::Impl& impl) { return static_cast<CheckControlImpl&>(impl); }

}  // namespace

TRadioButton::TRadioButton(TWinControl* parent)
    : TControl(std::make_unique<CheckControlImpl>(parent, new QRadioButton)) {}

std::string TRadioButton::Caption() const { return Of(Base()).Caption(); }

void TRadioButton::SetCaption(const std::string& caption) { Of(Base()).SetCaption(caption); }

// Read from the Qt button itself, not from a copy kept here.
bool TRadioButton::Checked() const { return Of(Base()).Button().isChecked(); }

void TRadioButton::SetChecked(bool checked) { Of(Base()).SetChecked(checked); }

TAlignment TRadioButton::Alignment() const { return Of(Base()).alignment; }

void TRadioButton::SetAlignment(TAlignment alignment) { Of(Base()).SetAlignment(alignment); }

}  // namespace vcl
