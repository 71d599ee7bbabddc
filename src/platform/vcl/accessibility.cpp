#include "platform/vcl/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QVariant>
#include <QWidget>

#include "platform/vcl/native.h"

namespace vcl {

namespace {

constexpr const char* kValueProperty = "vclAccessibleValue";

// Qt's own interfaces for labels and edit boxes report their text, not a value of ours.
class ValuedWidget : public QAccessibleWidget {
 public:
  ValuedWidget(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return widget()->property(kValueProperty).toString();
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* ValuedWidgetFactory(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr || !widget->property(kValueProperty).isValid()) return nullptr;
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
  const QVariant before = widget->property(kValueProperty);
  if (before.isValid() && before.toString() == text) return;
  widget->setProperty(kValueProperty, text);
  if (!before.isValid()) {
    // The toolkit may have made and kept the plain interface already (setting a name does);
    // drop it so that the next query gets the one that reports the value.
    if (QAccessibleInterface* plain = QAccessible::queryAccessibleInterface(widget)) {
      QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(plain));
    }
    return;
  }
  QAccessibleValueChangeEvent event(widget, text);
  QAccessible::updateAccessibility(&event);
}

std::string AccessibleValue(const TControl& control) {
  return NativeWidget(control)->property(kValueProperty).toString().toStdString();
}

}  // namespace vcl
