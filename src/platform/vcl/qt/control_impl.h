// What a control keeps behind its public face: the toolkit widget, and the hooks that show
// the control's state on it.
#pragma once

#include <QPalette>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "platform/vcl/control_hooks.h"
#include "platform/vcl/tcontrol.h"

namespace vcl {

class FormWidget;

// The widget a container puts its controls on; forms also take part in repainting.
struct NativeContainer {
  QWidget* widget = nullptr;
  FormWidget* form = nullptr;
  // The form the container is on, or is.
  TForm* parentForm = nullptr;

  static void Attach(TWinControl& owner, QWidget* widget, FormWidget* form, TForm* parentForm);
  static const NativeContainer& Of(const TWinControl& owner);
};

struct TControl::Impl : ControlHooks {
  // `colorRole` is the palette role that Color paints, `textRole` the one Font's colour sets.
  Impl(TWinControl* parent, QWidget* control, QPalette::ColorRole colorRole,
       QPalette::ColorRole textRole);
  ~Impl() override;

  void ApplyBounds() override;
  void ApplyVisible() override;
  void ApplyEnabled() override;
  void ApplyColor() override;
  void ApplyNativeFont() override;
  void InvalidateOnForm(int left, int top, int width, int height) override;
  void HoldControls(TWinControl& holder) override;

  // Deleted with the control, or earlier with its parent widget.
  QPointer<QWidget> widget;
  // Set when the control sits directly on a form.
  FormWidget* form = nullptr;
  QPalette::ColorRole colorRole;
  QPalette::ColorRole textRole;
};

}  // namespace vcl
