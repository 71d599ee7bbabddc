#include "platform/vcl/tcolordialog.h"

#include <QColorDialog>

#include "platform/vcl/qt/qt_color.h"
#include "platform/vcl/tapplication.h"

namespace vcl {

bool TColorDialog::Execute() {
  Application->Initialize();
  QColorDialog dialog(ToQColor(color_));
  dialog.setWindowModality(Qt::ApplicationModal);
  // A desktop theme's own dialog (GTK's) needs GLib's main loop, which this program does not
  // run; Qt's dialog works under any theme.
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QColor chosen = dialog.selectedColor();
  color_ = static_cast<TColor>(chosen.red()) | (static_cast<TColor>(chosen.green()) << 8) |
           (static_cast<TColor>(chosen.blue()) << 16);
  return true;
}

}  // namespace vcl
