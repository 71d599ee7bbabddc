// The toolkit widget behind a form, for the rest of this library and its tests. The program
// itself never sees it.
#pragma once

class QWidget;

namespace vcl {

class TForm;

QWidget* NativeWidget(const TForm& form);

}  // namespace vcl
