#include "platform/vcl/qt/accessible_combo_box.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>

#include "platform/vcl/qt/read_only_text.h"

namespace vcl {

namespace {

// The toolkit's own combo box interface names the box by its chosen item on this system and
// leaves its label to a relation with a buddy label, which our forms do not have: here the
// name is the one the program set, and the chosen item is the box's value and text.
class ComboBoxInterface : public QAccessibleWidget, public ReadOnlyText {
 public:
  explicit ComboBoxInterface(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Shown();
    const QString given = QAccessibleWidget::text(t);
    // Unnamed, it is known by its choice, as the toolkit has it.
    if (t == QAccessible::Name && given.isEmpty()) return Shown();
    return given;
  }
  using ReadOnlyText::text;

  QString Shown() const override { return Box().currentText(); }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = List().isVisible();
    return state;
  }

  // The list, open or not, is the one child: a reader finds the items there.
  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(&List()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && child->object() == &List() ? 0 : -1;
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  // A reader opens and closes the list as the user does with Alt+Down.
  QStringList actionNames() const override {
    return QAccessibleWidget::actionNames() << showMenuAction() << pressAction();
  }
  void doAction(const QString& name) override {
    if (name != showMenuAction() && name != pressAction()) {
      QAccessibleWidget::doAction(name);
    } else if (List().isVisible()) {
      Box().hidePopup();
    } else {
      Box().showPopup();
    }
  }

 private:
  QComboBox& Box() const { return static_cast<QComboBox&>(*widget()); }
  QAbstractItemView& List() const { return *Box().view(); }
};

}  // namespace

QAccessibleInterface* NewAccessibleComboBox(QWidget* widget) {
  auto* box = qobject_cast<QComboBox*>(widget);
  return box != nullptr ? new ComboBoxInterface(box) : nullptr;
}

}  // namespace vcl
