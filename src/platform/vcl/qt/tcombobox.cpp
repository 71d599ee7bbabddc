#include <QComboBox>
#include <QStringList>

#include "platform/vcl/control_factory.h"
#include "platform/vcl/qt/control_impl.h"

namespace vcl {

namespace {

// A combo box that is not editable: the user chooses an item and types none.
struct ComboBoxImpl : TControl::Impl {
  explicit ComboBoxImpl(TWinControl* parent)
      : Impl(parent, new QComboBox, QPalette::Button, QPalette::ButtonText) {
    // Sent for the user's choice alone, by mouse, keyboard or wheel; never for ours.
    QObject::connect(&Box(), &QComboBox::activated, &Box(),
                     [this](int index) { ItemChosen(index); });
  }
  QComboBox& Box() const { return static_cast<QComboBox&>(*widget); }

  void ApplyItems() override {
    QStringList texts;
    for (const std::string& item : state.items) texts.append(QString::fromStdString(item));
    Box().clear();
    Box().addItems(texts);
    Box().setCurrentIndex(state.itemIndex);
  }
  void ApplyItemIndex() override { Box().setCurrentIndex(state.itemIndex); }
};

}  // namespace

std::unique_ptr<ControlHooks> NewComboBox(TWinControl* parent) {
  return std::make_unique<ComboBoxImpl>(parent);
}

}  // namespace vcl
