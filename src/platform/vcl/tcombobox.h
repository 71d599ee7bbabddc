// A drop-down list the user chooses one of its items from, and cannot type into.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/tcontrol.h"

namespace vcl {

class TComboBox : public TControl {
 public:
  explicit TComboBox(TWinControl* parent);

  // The items, in the order the list shows them. New items keep the chosen index while it
  // still names one of them; otherwise nothing is chosen.
  const std::vector<std::string>& Items() const;
  void SetItems(std::vector<std::string> items);
  // The chosen item's index, -1 for none. An index outside the items chooses none.
  int ItemIndex() const;
  void SetItemIndex(int index);
  // The chosen item's text; empty when none is chosen.
  std::string Text() const;

  // Runs when the user changes the choice, by mouse or keyboard; never for a change from
  // code (SetItemIndex, SetItems), which the program knows of already.
  std::function<void(TObject* Sender)> OnChange;
};

}  // namespace vcl
