// The drop-down lists of our forms as assistive technology meets them.
#pragma once

class QAccessibleInterface;
class QWidget;

namespace vcl {

// For a drop-down list: an interface that reads as a combo box named by the name the
// program gave it, whose text is the chosen item and whose child is the list of items.
// Null for any other widget.
QAccessibleInterface* NewAccessibleComboBox(QWidget* widget);

}  // namespace vcl
