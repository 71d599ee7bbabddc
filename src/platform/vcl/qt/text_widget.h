// The text widget behind labels and static texts. It takes the mouse presses that land on
// it, as a control does, so they never reach the form beneath.
#pragma once

#include <QLabel>

#include "platform/vcl/qt/clickable.h"

namespace vcl {

using TextWidget = Clickable<QLabel>;

}  // namespace vcl
