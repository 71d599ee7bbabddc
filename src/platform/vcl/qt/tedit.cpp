#include "platform/vcl/tedit.h"

#include <QLineEdit>

#include "platform/vcl/qt/control_impl.h"

namespace vcl {

namespace {

struct EditImpl : TControl::Impl {
  explicit EditImpl(TWinControl* parent)
      : Impl(parent, new QLineEdit, QPalette::Base, QPalette::Text) {
    color = clWindow;
  }
  QLineEdit& Edit() { return static_cast<QLineEdit&>(*widget); }

  char passwordChar = '\0';
};

EditImpl& Of(TControl::Impl& impl) { return static_cast<EditImpl&>(impl); }

}  // namespace

TEdit::TEdit(TWinControl* parent) : TControl(std::make_unique<EditImpl>(parent)) {}

std::string TEdit::Text() const { return Of(Base()).Edit().text().toStdString(); }

void TEdit::SetText(const std::string& text) {
  if (text == Text()) return;
  Of(Base()).Edit().setText(QString::fromStdString(text));
}

bool TEdit::ReadOnly() const { return Of(Base()).Edit().isReadOnly(); }

void TEdit::SetReadOnly(bool readOnly) {
  if (readOnly == ReadOnly()) return;
  Of(Base()).Edit().setReadOnly(readOnly);
}

char TEdit::PasswordChar() const { return Of(Base()).passwordChar; }

void TEdit::SetPasswordChar(char mask) {
  EditImpl& impl = Of(Base());
  if (mask == impl.passwordChar) return;
  impl.passwordChar = mask;
  impl.Edit().setEchoMode(mask == '\0' ? QLineEdit::Normal : QLineEdit::Password);
}

}  // namespace vcl
