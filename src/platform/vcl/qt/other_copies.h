// Windows of other running copies of the program, as the X server knows them.
#pragma once

#include <QPoint>
#include <QString>

class QWidget;

namespace vcl {

// Whether another top-level window titled `caption`, not `self`, has its client area's top
// left corner at `clientOrigin` (screen coordinates). False where the window system does not
// tell (Wayland, or no window system at all).
bool OtherWindowAt(const QWidget& self, const QString& caption, QPoint clientOrigin);

}  // namespace vcl
