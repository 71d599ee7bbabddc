#include "platform/vcl/qt/font_faces.h"

namespace vcl {

QString InstalledFace(const std::string& designedName) {
  // Left to fontconfig, "MS Sans Serif" falls to the default sans (DejaVu Sans), which is
  // wider and would clip the meter's fixed-size boxes.
  if (designedName == "Arial" || designedName == "MS Sans Serif") {
    return QStringLiteral("Liberation Sans");
  }
  return QString::fromStdString(designedName);
}

}  // namespace vcl
