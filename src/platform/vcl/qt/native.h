// The toolkit widget behind a form, for the rest of this library and its tests. The program
// itself never sees it.
#pragma once

class QImage;
class QWidget;

namespace vcl {

class TControl;
class TForm;

QWidget* NativeWidget(const TForm& form);
QWidget* NativeWidget(const TControl& control);
// The image the form's canvas draws on, at the window's device pixel ratio.
const QImage& CanvasImage(const TForm& form);

}  // namespace vcl
