#include "platform/vcl/win32/windows_api.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/vcl/control_factory.h"
#include "platform/vcl/tcheckcontrol.h"
#include "platform/vcl/win32/control_impl.h"

namespace vcl {

namespace {

// A BUTTON control whose mark the library sets itself, so that radio buttons on one parent
// exclude each other whatever their window styles.
struct CheckControlImpl : TControl::Impl {
  CheckControlImpl(TWinControl* parent, DWORD buttonStyle, bool exclusive);
  ~CheckControlImpl() override;

  void Command(WORD code) override;
  void ApplyChecked() override;
  // taLeftJustify puts the caption left of the mark.
  void ApplyAlignment() override {
    ChangeStyle(BS_LEFTTEXT | BS_RIGHTBUTTON, state.alignment == taLeftJustify ? BS_LEFTTEXT : 0);
  }

  // A radio button: checking it unchecks the others on its parent.
  bool exclusive;
};

// The radio buttons of each parent window.
std::map<HWND, std::vector<CheckControlImpl*>>& RadioGroups() {
  static std::map<HWND, std::vector<CheckControlImpl*>> groups;
  return groups;
}

void SetTabStop(HWND window, bool stop) {
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  SetWindowLongPtrW(window, GWL_STYLE, stop ? style | WS_TABSTOP : style & ~LONG_PTR{WS_TABSTOP});
}

CheckControlImpl::CheckControlImpl(TWinControl* parentControl, DWORD buttonStyle, bool isExclusive)
    : Impl(parentControl, L"BUTTON", buttonStyle | WS_TABSTOP), exclusive(isExclusive) {
  if (!exclusive) return;
  // Tab reaches a group of options once, at its checked one (its first until one is).
  auto& group = RadioGroups()[container->window];
  if (!group.empty()) SetTabStop(window, false);
  group.push_back(this);
}

CheckControlImpl::~CheckControlImpl() {
  if (!exclusive) return;
  auto& group = RadioGroups()[container->window];
  std::erase(group, this);
  if (group.empty()) RadioGroups().erase(container->window);
}

void CheckControlImpl::Command(WORD code) {
  if (code != BN_CLICKED) return;
  // A click on a checked radio button changes nothing but still reports the click.
  if (exclusive && state.checked) {
    Clicked();
    return;
  }
  static_cast<TCheckControl*>(owner)->SetChecked(!state.checked);
}

void CheckControlImpl::ApplyChecked() {
  SendMessageW(window, BM_SETCHECK, state.checked ? BST_CHECKED : BST_UNCHECKED, 0);
  if (!exclusive || !state.checked) return;
  for (CheckControlImpl* other : RadioGroups()[container->window]) {
    SetTabStop(other->window, other == this);
    if (other == this || !other->state.checked) continue;
    other->state.checked = false;
    SendMessageW(other->window, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

}  // namespace

std::unique_ptr<ControlHooks> NewCheckBox(TWinControl* parent) {
  return std::make_unique<CheckControlImpl>(parent, BS_CHECKBOX, false);
}

std::unique_ptr<ControlHooks> NewRadioButton(TWinControl* parent) {
  return std::make_unique<CheckControlImpl>(parent, BS_RADIOBUTTON, true);
}

}  // namespace vcl
