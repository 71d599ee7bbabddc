/*
 * Turns a TColor into a QColor. A top byte of 0xFF marks a system colour, looked up in the
 * application's current palette at each call.
 */
#include "platform/vcl/qt/qt_color.h"

#include <QApplication>
#include <QPalette>

namespace vcl {

QColor ToQColor(TColor color) {
  if ((color & 0xFF000000u) == 0xFF000000u) {
    const QPalette palette = QApplication::palette();
    switch (color) {
      case clMenu:
        return palette.color(QPalette::Window);
      case clWindow:
        return palette.color(QPalette::Base);
      case clWindowText:
        return palette.color(QPalette::WindowText);
      case clBtnFace:
        return palette.color(QPalette::Button);
      default:
        return palette.color(QPalette::Window);
    }
  }
  // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

}  // namespace vcl
