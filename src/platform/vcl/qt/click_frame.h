// The frame widget behind panels: it takes the presses that land on it and reports a left
// click, so a colour swatch can be clicked.
#pragma once

#include <QFrame>

#include "platform/vcl/qt/clickable.h"

namespace vcl {

using ClickFrame = Clickable<QFrame>;

}  // namespace vcl
