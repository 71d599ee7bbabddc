#include "platform/vcl/tgroupbox.h"

#include <QGroupBox>

#include "platform/vcl/qt/control_impl.h"

namespace vcl {

namespace {

struct GroupBoxImpl : TControl::Impl {
  explicit GroupBoxImpl(TWinControl* parent)
      : Impl(parent, new QGroupBox, QPalette::Window, QPalette::WindowText) {}
  QGroupBox& Box() { return static_cast<QGroupBox&>(*widget); }

  std::string caption;
};

GroupBoxImpl& Of(TControl::Impl& impl) { return static_cast<GroupBoxImpl&>(impl); }

}  // namespace

TGroupBox::TGroupBox(TWinControl* parent) : TControl(std::make_unique<GroupBoxImpl>(parent)) {
  const NativeContainer& outer = NativeContainer::Of(*parent);
  NativeContainer::Attach(*this, Base().widget.data(), nullptr, outer.parentForm);
}

std::string TGroupBox::Caption() const { return Of(Base()).caption; }

void TGroupBox::SetCaption(const std::string& caption) {
  GroupBoxImpl& impl = Of(Base());
  if (caption == impl.caption) return;
  impl.caption = caption;
  impl.Box().setTitle(QString::fromStdString(caption));
}

}  // namespace vcl
