#include "platform/vcl/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include "platform/vcl/announcement_pacer.h"
#include "platform/vcl/qt/accessible_combo_box.h"
#include "platform/vcl/qt/accessible_forms.h"
#include "platform/vcl/qt/form_widget.h"
#include "platform/vcl/qt/native.h"
#include "platform/vcl/qt/read_only_text.h"
#include "platform/vcl/tapplication.h"

namespace vcl {

namespace {

struct Spoken {
  QString value;
  QString announced;
  AnnouncementPacer pacer;
};

// The values live beside their widgets rather than as dynamic properties: a property read
// by name first searches every property the widget's classes declare, and the meter sets
// its values on every buffer. Never destroyed: widgets may outlive the program's statics.
QHash<const QObject*, Spoken>& Values() {
  static auto* values = new QHash<const QObject*, Spoken>;
  return *values;
}

const Spoken* SpokenOf(const QObject* widget) {
  const auto found = Values().constFind(widget);
  return found == Values().constEnd() ? nullptr : &found.value();
}

bool IsText(const QWidget* widget) { return qobject_cast<const QLabel*>(widget) != nullptr; }

// The leading number of a value such as "-12.3 dB", for readers that want a number.
QVariant NumberIn(const QString& value) {
  const QString first = value.section(QLatin1Char(' '), 0, 0);
  bool isNumber = false;
  const double number = first.toDouble(&isNumber);
  return isNumber ? QVariant(number) : QVariant();
}

// A control that shows a value of ours (a readout, the lamp): read as a text that cannot be
// edited, and as a value, so that either kind of reader gets "-12.3 dB" or "Overload", and
// the accessibility bridge passes its change events on instead of dropping them.
class ValuedWidget : public QAccessibleWidget,
                     public ReadOnlyText,
                     public QAccessibleValueInterface {
 public:
  explicit ValuedWidget(QWidget* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Shown();
    return QAccessibleWidget::text(t);
  }
  using ReadOnlyText::text;

  // The value, read-only.
  QString Shown() const override {
    const Spoken* spoken = SpokenOf(widget());
    return spoken != nullptr ? spoken->value : QString();
  }

  // QAccessibleValueInterface: the leading number of the value, where there is one.
  QVariant currentValue() const override { return NumberIn(Shown()); }
  void setCurrentValue(const QVariant&) override {}
  QVariant maximumValue() const override { return QVariant(); }
  QVariant minimumValue() const override { return QVariant(); }
  QVariant minimumStepSize() const override { return QVariant(); }
};

// The forms are windows to a screen reader: the main form a frame, every other one (the
// settings) a dialog, each named by its caption. Readers take the nearest such ancestor for
// the window a control is in, and say nothing of controls they cannot place in one.
class FormInterface : public QAccessibleWidget {
 public:
  explicit FormInterface(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Window) {}

  QAccessible::Role role() const override {
    const TForm* main = Application->MainForm();
    if (main != nullptr && NativeWidget(*main) != widget()) return QAccessible::Dialog;
    return QAccessible::Window;
  }
};

QAccessibleInterface* SonabarFactory(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return nullptr;
  if (dynamic_cast<FormWidget*>(widget) != nullptr) return new FormInterface(widget);
  if (QAccessibleInterface* comboBox = NewAccessibleComboBox(widget)) return comboBox;
  if (SpokenOf(widget) != nullptr) return new ValuedWidget(widget);
  return nullptr;
}

void Announce(QWidget* widget, Spoken& spoken) {
  const QString before = spoken.announced;
  spoken.announced = spoken.value;
  QAccessibleValueChangeEvent valueChange(widget, NumberIn(spoken.value));
  QAccessible::updateAccessibility(&valueChange);
  QAccessibleTextUpdateEvent textChange(widget, 0, before, spoken.announced);
  QAccessible::updateAccessibility(&textChange);
}

void Follow(QWidget* widget, Spoken& spoken, const AnnouncementPacer::Decision& decision) {
  if (decision.announceNow) Announce(widget, spoken);
  if (!decision.fireIn) return;
  // Owned by the widget: a widget that goes first takes its timer with it.
  QTimer::singleShot(*decision.fireIn, widget, [widget] {
    const auto found = Values().find(widget);
    if (found == Values().end()) return;
    Spoken& due = found.value();
    Follow(widget, due,
           due.pacer.Fired(AnnouncementPacer::Clock::now(), due.announced != due.value));
  });
}

void AnnounceChange(QWidget* widget) {
  // Nobody listens: the value is read when asked for, and there is nothing to pace.
  if (!QAccessible::isActive()) return;
  Spoken& spoken = Values()[widget];
  Follow(widget, spoken, spoken.pacer.Changed(AnnouncementPacer::Clock::now(), IsText(widget)));
}

}  // namespace

void UseAccessibleForms() {
  // Every time: the toolkit forgets its factories when its application object goes, and a
  // factory already known is not added twice.
  QAccessible::installFactory(SonabarFactory);
}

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
  QWidget* widget = NativeWidget(control);
  const QString text = QString::fromStdString(value);
  if (const Spoken* before = SpokenOf(widget)) {
    if (before->value == text) return;
    Values()[widget].value = text;
    AnnounceChange(widget);
    return;
  }
  // Only a control's first value needs the factory in place: the meter sets its values on
  // every buffer, and installing asks the toolkit under a lock each time.
  UseAccessibleForms();
  Spoken& spoken = Values()[widget];
  spoken.value = text;
  spoken.announced = text;
  QObject::connect(widget, &QObject::destroyed, [](QObject* gone) { Values().remove(gone); });
  // The toolkit may have made and kept the plain interface already (setting a name does);
  // drop it so that the next query gets the one that reports the value.
  if (QAccessibleInterface* plain = QAccessible::queryAccessibleInterface(widget)) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(plain));
  }
}

std::string AccessibleValue(const TControl& control) {
  const Spoken* spoken = SpokenOf(NativeWidget(control));
  return spoken != nullptr ? spoken->value.toStdString() : std::string();
}

}  // namespace vcl
