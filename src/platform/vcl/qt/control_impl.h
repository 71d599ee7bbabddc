// What a control keeps behind its public face: the toolkit widget and the properties the
// toolkit does not hold the way the forms library means them.
#pragma once

#include <QPalette>
#include <QPointer>
#include <QRect>
#include <QWidget>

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

struct TControl::Impl {
  // `colorRole` is the palette role that Color paints, `textRole` the one Font's colour sets.
  Impl(TWinControl* parent, QWidget* control, QPalette::ColorRole colorRole,
       QPalette::ColorRole textRole);
  virtual ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  void ApplyColor();
  void ApplyFont();
  // The parent form paints the area again (erase, then its paint handler), as it does when
  // a control drawn on it changes.
  void InvalidateOnForm(const QRect& area);
  // Runs the control's OnClick.
  void Clicked();
  // After the text or font changed.
  virtual void TextChanged() {}

  // Deleted with the control, or earlier with its parent widget.
  QPointer<QWidget> widget;
  TControl* owner = nullptr;
  // Set when the control sits directly on a form.
  FormWidget* form = nullptr;
  TForm* parentForm = nullptr;
  QPalette::ColorRole colorRole;
  QPalette::ColorRole textRole;
  TColor color = clBtnFace;
  // Until a colour is set the control shows its parent's background.
  bool colorSet = false;
  bool enabled = true;
  TFont font;
};

}  // namespace vcl
