/*
 * Keeps a drop-down's items and chosen index in the hooks' state, with the index either naming an
 * item or being -1. Both setters restore that rule before the backend is told.
 */
#include "platform/vcl/tcombobox.h"

#include <utility>

#include "platform/vcl/control_factory.h"

namespace vcl {

namespace {

// With three items 0 to 2 pass, while -1 and 3 fail; an empty list has no valid index.
bool Names(const std::vector<std::string>& items, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < items.size();
}

}  // namespace

TComboBox::TComboBox(TWinControl* parent) : TControl(NewComboBox(parent)) {
  // A list to choose from shows the window colour, as an edit box does.
  Hooks().state.color = clWindow;
}

const std::vector<std::string>& TComboBox::Items() const { return Hooks().state.items; }

void TComboBox::SetItems(std::vector<std::string> items) {
  ControlState& state = Hooks().state;
  if (items == state.items) return;
  state.items = std::move(items);
  // Runs before ApplyItems so the backend sees a matching pair: index 2 with two new items becomes
  // -1.
  if (!Names(state.items, state.itemIndex)) state.itemIndex = -1;
  Hooks().ApplyItems();
}

int TComboBox::ItemIndex() const { return Hooks().state.itemIndex; }

void TComboBox::SetItemIndex(int index) {
  const int chosen = Names(Items(), index) ? index : -1;
  Hooks().Change(&ControlState::itemIndex, chosen, &ControlHooks::ApplyItemIndex);
}

std::string TComboBox::Text() const {
  const ControlState& state = Hooks().state;
  return Names(state.items, state.itemIndex)
             ? state.items[static_cast<std::size_t>(state.itemIndex)]
             : std::string();
}

}  // namespace vcl
