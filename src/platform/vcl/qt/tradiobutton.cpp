/*
 * Backs a radio button with a QRadioButton, leaving its behaviour to the shared check control.
 */
#include "platform/vcl/tradiobutton.h"

#include <QRadioButton>

#include "platform/vcl/qt/check_control.h"

namespace vcl {

TRadioButton::TRadioButton(TWinControl* parent)
    : TCheckControl(std::make_unique<CheckControlImpl>(parent, new QRadioButton)) {}

}  // namespace vcl
