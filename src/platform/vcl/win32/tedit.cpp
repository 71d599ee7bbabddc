#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/tedit.h"

#include "platform/vcl/win32/colors.h"
#include "platform/vcl/win32/control_impl.h"

namespace vcl {

namespace {

struct EditImpl : TControl::Impl {
  explicit EditImpl(TWinControl* parent)
      : Impl(parent, L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE) {
    color = clWindow;
    colorSet = true;
  }

  // Enabled or not, the box shows its own colour (the cycle paints it red for bad input).
  HBRUSH ControlColor(HDC dc) override {
    SetTextColor(dc, win32::ColorRef(font.Color()));
    SetBkColor(dc, BackgroundColor());
    return Background();
  }

  char passwordChar = '\0';
  bool readOnly = false;
};

EditImpl& Of(TControl::Impl& impl) { return static_cast<EditImpl&>(impl); }

}  // namespace

TEdit::TEdit(TWinControl* parent) : TControl(std::make_unique<EditImpl>(parent)) {}

std::string TEdit::Text() const { return win32::WindowText(Base().window); }

void TEdit::SetText(const std::string& text) {
  if (text == Text()) return;
  Base().SetText(text);
}

bool TEdit::ReadOnly() const { return Of(Base()).readOnly; }

void TEdit::SetReadOnly(bool readOnly) {
  EditImpl& impl = Of(Base());
  if (readOnly == impl.readOnly) return;
  impl.readOnly = readOnly;
  SendMessageW(impl.window, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

char TEdit::PasswordChar() const { return Of(Base()).passwordChar; }

void TEdit::SetPasswordChar(char mask) {
  EditImpl& impl = Of(Base());
  if (mask == impl.passwordChar) return;
  impl.passwordChar = mask;
  // The same as ES_PASSWORD, set or cleared on the live box.
  SendMessageW(impl.window, EM_SETPASSWORDCHAR,
               static_cast<WPARAM>(static_cast<unsigned char>(mask)), 0);
  InvalidateRect(impl.window, nullptr, TRUE);
}

}  // namespace vcl
