/*
 * Backs a group box with a QGroupBox, whose title shows the control's text; colour, font, bounds
 * and the rest come from the shared base, using the window colour roles.
 */
#include <QGroupBox>

#include "platform/vcl/control_factory.h"
#include "platform/vcl/qt/control_impl.h"

namespace vcl {

namespace {

struct GroupBoxImpl : TControl::Impl {
  explicit GroupBoxImpl(TWinControl* parent)
      : Impl(parent, new QGroupBox, QPalette::Window, QPalette::WindowText) {}
  QGroupBox& Box() { return static_cast<QGroupBox&>(*widget); }

  void ApplyText(const std::string& text) override { Box().setTitle(QString::fromStdString(text)); }
};

}  // namespace

std::unique_ptr<ControlHooks> NewGroupBox(TWinControl* parent) {
  return std::make_unique<GroupBoxImpl>(parent);
}

}  // namespace vcl
