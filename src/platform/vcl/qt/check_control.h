// What check boxes and radio buttons share: a caption beside a mark, Checked, and OnClick
// both for the user's click and for a change of Checked from code, as the forms library does.
#pragma once

#include <QAbstractButton>
#include <string>

#include "platform/vcl/qt/control_impl.h"

namespace vcl {

struct CheckControlImpl : TControl::Impl {
  CheckControlImpl(TWinControl* parent, QAbstractButton* button)
      : Impl(parent, button, QPalette::Window, QPalette::WindowText) {
    QObject::connect(button, &QAbstractButton::clicked, button, [this] { Clicked(); });
  }
  QAbstractButton& Button() { return static_cast<QAbstractButton&>(*widget); }

  std::string Caption() const { return caption; }
  void SetCaption(const std::string& text) {
    if (text == caption) return;
    caption = text;
    Button().setText(QString::fromStdString(text));
  }
  void SetChecked(bool checked) {
    if (checked == Button().isChecked()) return;
    Button().setChecked(checked);
    Clicked();
  }
  // taLeftJustify puts the caption left of the mark.
  void SetAlignment(TAlignment value) {
    if (value == alignment) return;
    alignment = value;
    Button().setLayoutDirection(value == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
  }

  std::string caption;
  TAlignment alignment = taRightJustify;
};

}  // namespace vcl
