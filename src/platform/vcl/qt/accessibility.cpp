#include "platform/vcl/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QLabel>
#include <QWidget>

#include "platform/vcl/qt/native.h"

namespace vcl {

namespace {

// The values live beside their widgets rather than as dynamic properties: a property read
// by name first searches every property the widget's classes declare, and the meter sets
// its values on every buffer. Never destroyed: widgets may outlive the program's statics.
QHash<const QObject*, QString>& Values() {
  static auto* values = new QHash<const QObject*, QString>;
  return *values;
}

const QString* ValueOf(const QObject* widget) {
  const auto found = Values().constFind(widget);
  return found == Values().constEnd() ? nullptr : &found.value();
}

// Qt's own interfaces for labels and edit boxes report their text, not a value of ours.
class ValuedWidget : public QAccessibleWidget {
 public:
  ValuedWidget(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) {
      const QString* value = ValueOf(widget());
      return value != nullptr ? *value : QString();
    }
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* ValuedWidgetFactory(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr || ValueOf(widget) == nullptr) return nullptr;
  const QAccessible::Role role =
      qobject_cast<QLabel*>(widget) != nullptr ? QAccessible::StaticText : QAccessible::Indicator;
  return new ValuedWidget(widget, role);
}

void InstallFactoryOnce() {
  static const bool installed = [] {
    QAccessible::installFactory(ValuedWidgetFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace

void SetAccessibleName(TControl& control, const std::string& name) {
  QWidget* widget = NativeWidget(control);
  const QString text = QString::fromStdString(name);
  if (widget->accessibleName() == text) return;
  widget->setAccessibleName(text);
}

std::string AccessibleName(const TControl& control) {
  return NativeWidget(control)->accessibleName().toStdString();
}

void SetAccessibleValue(TControl& control, const std::string& value) {
  InstallFactoryOnce();
  QWidget* widget = NativeWidget(control);
  const QString text = QString::fromStdString(value);
  if (const QString* before = ValueOf(widget)) {
    if (*before == text) return;
    Values()[widget] = text;
    QAccessibleValueChangeEvent event(widget, text);
    QAccessible::updateAccessibility(&event);
    return;
  }
  Values().insert(widget, text);
  QObject::connect(widget, &QObject::destroyed, [](QObject* gone) { Values().remove(gone); });
  // The toolkit may have made and kept the plain interface already (setting a name does);
  // drop it so that the next query gets the one that reports the value.
  if (QAccessibleInterface* plain = QAccessible::queryAccessibleInterface(widget)) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(plain));
  }
}

std::string AccessibleValue(const TControl& control) {
  const QString* value = ValueOf(NativeWidget(control));
  return value != nullptr ? value->toStdString() : std::string();
}

}  // namespace vcl
