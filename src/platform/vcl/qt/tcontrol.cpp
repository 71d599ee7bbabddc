#include "platform/vcl/tcontrol.h"

#include <QFont>
#include <algorithm>

#include "platform/vcl/handler_guard.h"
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
  control->show();
  font.OnChange = [this] { ApplyFont(); };
  ApplyFont();
}

TControl::Impl::~Impl() { delete widget.data(); }

void TControl::Impl::ApplyColor() {
  QPalette palette = widget->palette();
  // All groups alike: a disabled control keeps its colour, as the lamp relies on.
  palette.setColor(colorRole, ToQColor(color));
  widget->setPalette(palette);
  if (colorRole == QPalette::Window) widget->setAutoFillBackground(true);
}

void TControl::Impl::ApplyFont() {
  QFont qfont(InstalledFace(font.Name()));
  qfont.setPixelSize(font.Height());
  qfont.setBold((font.Style() & fsBold) != 0);
  qfont.setItalic((font.Style() & fsItalic) != 0);
  qfont.setUnderline((font.Style() & fsUnderline) != 0);
  widget->setFont(qfont);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Active, textRole, ToQColor(font.Color()));
  palette.setColor(QPalette::Inactive, textRole, ToQColor(font.Color()));
  widget->setPalette(palette);
  TextChanged();
}

void TControl::Impl::InvalidateOnForm(const QRect& area) {
  if (form != nullptr) form->InvalidateRect(area);
}

void TControl::Impl::Clicked() {
  if (owner == nullptr) return;
  if (auto handler = owner->OnClick) RunHandler([&] { handler(owner); });
}

TControl::TControl(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) { impl_->owner = this; }

TControl::~TControl() = default;

int TControl::Left() const { return impl_->widget->x(); }

void TControl::SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }

int TControl::Top() const { return impl_->widget->y(); }

void TControl::SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }

int TControl::Width() const { return impl_->widget->width(); }

void TControl::SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }

int TControl::Height() const { return impl_->widget->height(); }

void TControl::SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }

void TControl::SetBounds(int left, int top, int width, int height) {
  const QRect bounds(left, top, std::max(width, 0), std::max(height, 0));
  if (bounds == impl_->widget->geometry()) return;
  impl_->widget->setGeometry(bounds);
}

bool TControl::Visible() const { return !impl_->widget->isHidden(); }

void TControl::SetVisible(bool visible) {
  if (visible == Visible()) return;
  impl_->widget->setVisible(visible);
}

bool TControl::Enabled() const { return impl_->enabled; }

void TControl::SetEnabled(bool enabled) {
  if (enabled == impl_->enabled) return;
  impl_->enabled = enabled;
  impl_->widget->setEnabled(enabled);
}

TColor TControl::Color() const { return impl_->color; }

void TControl::SetColor(TColor color) {
  if (impl_->colorSet && color == impl_->color) return;
  impl_->color = color;
  impl_->colorSet = true;
  impl_->ApplyColor();
}

TFont* TControl::Font() { return &impl_->font; }

QWidget* NativeWidget(const TControl& control) { return control.Base().widget.data(); }

}  // namespace vcl
