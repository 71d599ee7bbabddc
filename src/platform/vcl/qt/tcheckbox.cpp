/*
 * Builds a check box by giving TCheckControl an implementation around a new QCheckBox.
 */
#include "platform/vcl/tcheckbox.h"

#include <QCheckBox>

#include "platform/vcl/qt/check_control.h"

namespace vcl {

TCheckBox::TCheckBox(TWinControl* parent)
    : TCheckControl(std::make_unique<CheckControlImpl>(parent, new QCheckBox)) {}

}  // namespace vcl
