/*
 * Binds a control to its Qt widget: the constructor puts the widget on the parent's container and
 * records the place it got, and the Apply methods write the kept state out to the widget. The
 * container is the link between the levels: Attach fills it with a widget, a form widget and a
 * form, and a control made later reads all three, so a parent has to be attached before controls
 * are made on it.
 */
#include "platform/vcl/tcontrol.h"

#include <QFont>

#include "platform/vcl/qt/control_impl.h"
#include "platform/vcl/qt/font_faces.h"
#include "platform/vcl/qt/form_widget.h"
#include "platform/vcl/qt/native.h"
#include "platform/vcl/qt/qt_color.h"

namespace vcl {

TWinControl::TWinControl() : container_(std::make_unique<NativeContainer>()) {}

TWinControl::~TWinControl() = default;

void NativeContainer::Attach(TWinControl& owner, QWidget* widget, FormWidget* form,
                             TForm* parentForm) {
  owner.container_->widget = widget;
  owner.container_->form = form;
  owner.container_->parentForm = parentForm;
}

const NativeContainer& NativeContainer::Of(const TWinControl& owner) { return *owner.container_; }

TControl::Impl::Impl(TWinControl* parent, QWidget* control, QPalette::ColorRole colorRoleIn,
                     QPalette::ColorRole textRoleIn)
    : widget(control), colorRole(colorRoleIn), textRole(textRoleIn) {
  const NativeContainer& container = NativeContainer::Of(*parent);
  form = container.form;
  parentForm = container.parentForm;
  control->setParent(container.widget);
  // Qt hides a widget when its parent changes, so it has to be shown again after setParent.
  control->show();
  // The place the toolkit gives a new widget, until the program sets one.
  const QRect placed = control->geometry();
  state.left = placed.x();
  state.top = placed.y();
  state.width = placed.width();
  state.height = placed.height();
  ApplyFont();
}

TControl::Impl::~Impl() { delete widget.data(); }

void TControl::Impl::ApplyBounds() {
  widget->setGeometry(state.left, state.top, state.width, state.height);
}

void TControl::Impl::ApplyVisible() { widget->setVisible(state.visible); }

void TControl::Impl::ApplyEnabled() { widget->setEnabled(state.enabled); }

void TControl::Impl::ApplyColor() {
  QPalette palette = widget->palette();
  // All groups alike: a disabled control keeps its colour, as the lamp relies on.
  palette.setColor(colorRole, ToQColor(state.color));
  widget->setPalette(palette);
  // A plain child widget does not paint its Window colour unless it fills its own background.
  if (colorRole == QPalette::Window) widget->setAutoFillBackground(true);
}

void TControl::Impl::ApplyNativeFont() {
  const TFont& font = state.font;
  QFont qfont(InstalledFace(font.Name()));
  qfont.setPixelSize(font.Height());
  qfont.setBold((font.Style() & fsBold) != 0);
  qfont.setItalic((font.Style() & fsItalic) != 0);
  qfont.setUnderline((font.Style() & fsUnderline) != 0);
  widget->setFont(qfont);
  QPalette palette = widget->palette();
  // Only the active and inactive groups take the font's colour, so a disabled control keeps the
  // toolkit's own disabled text colour.
  palette.setColor(QPalette::Active, textRole, ToQColor(font.Color()));
  palette.setColor(QPalette::Inactive, textRole, ToQColor(font.Color()));
  widget->setPalette(palette);
}

void TControl::Impl::InvalidateOnForm(int left, int top, int width, int height) {
  // The form is null for controls on a holder attached by HoldControls; for them this does
  // nothing.
  if (form != nullptr) form->InvalidateRect(QRect(left, top, width, height));
}

// Lets controls be made on this control's widget: they still learn the parent form, but get no
// form widget.
void TControl::Impl::HoldControls(TWinControl& holder) {
  NativeContainer::Attach(holder, widget.data(), nullptr, parentForm);
}

TControl::Impl& TControl::Base() const { return static_cast<Impl&>(*hooks_); }

QWidget* NativeWidget(const TControl& control) { return control.Base().widget.data(); }

}  // namespace vcl
