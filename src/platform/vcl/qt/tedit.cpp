/*
 * Backs an edit field with a QLineEdit, writing the control's text, read-only flag and password
 * setting to it. The user can change the text in the widget, so the current text is read back from
 * there.
 */
#include <QLineEdit>

#include "platform/vcl/control_factory.h"
#include "platform/vcl/qt/control_impl.h"

namespace vcl {

namespace {

struct EditImpl : TControl::Impl {
  explicit EditImpl(TWinControl* parent)
      : Impl(parent, new QLineEdit, QPalette::Base, QPalette::Text) {}
  QLineEdit& Edit() const { return static_cast<QLineEdit&>(*widget); }

  std::string CurrentText() const override { return Edit().text().toStdString(); }
  void ApplyText(const std::string& text) override { Edit().setText(QString::fromStdString(text)); }
  void ApplyReadOnly() override { Edit().setReadOnly(state.readOnly); }
  void ApplyPasswordChar() override {
    // The character only switches masking on or off: '*' and '#' both give the toolkit's own mask,
    // and '\0' shows the text.
    Edit().setEchoMode(state.passwordChar == '\0' ? QLineEdit::Normal : QLineEdit::Password);
  }
};

}  // namespace

std::unique_ptr<ControlHooks> NewEdit(TWinControl* parent) {
  return std::make_unique<EditImpl>(parent);
}

}  // namespace vcl
