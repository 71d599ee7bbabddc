/*
 * Runs check boxes and radio buttons on BUTTON windows, keeping the mark in `checked` and copying
 * it to the window. Clicks arrive in Command and, like changes from code, go through SetChecked.
 * Radio buttons find each other in a map keyed by parent window, which the constructor fills and
 * the destructor clears.
 */
#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/win32/check_control.h"

#include <algorithm>
#include <map>
#include <vector>

namespace vcl {

namespace {

// The radio buttons of each parent window.
std::map<HWND, std::vector<CheckControlImpl*>>& RadioGroups() {
  static std::map<HWND, std::vector<CheckControlImpl*>> groups;
  return groups;
}

void SetTabStop(HWND window, bool stop) {
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  SetWindowLongPtrW(window, GWL_STYLE, stop ? style | WS_TABSTOP : style & ~LONG_PTR{WS_TABSTOP});
}

}  // namespace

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
  // Drops the empty entry, since Windows may reuse the handle for another window.
  if (group.empty()) RadioGroups().erase(container->window);
}

void CheckControlImpl::Command(WORD code) {
  if (code != BN_CLICKED) return;
  // A click on a checked radio button changes nothing but still reports the click.
  if (exclusive && checked) {
    Clicked();
    return;
  }
  SetChecked(!checked);
}

void CheckControlImpl::SetChecked(bool value) {
  if (value == checked) return;
  checked = value;
  SendMessageW(window, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
  if (exclusive && value) {
    for (CheckControlImpl* other : RadioGroups()[container->window]) {
      // The tab stop moves to the newly checked button. Unchecking skips this loop, so the stop
      // then stays where it was.
      SetTabStop(other->window, other == this);
      if (other == this || !other->checked) continue;
      other->checked = false;
      SendMessageW(other->window, BM_SETCHECK, BST_UNCHECKED, 0);
    }
  }
  // Comes last, so a click handler finds the whole group already updated.
  Clicked();
}

void CheckControlImpl::SetCaption(const std::string& text) {
  if (text == caption) return;
  caption = text;
  SetText(text);
}

void CheckControlImpl::SetAlignment(TAlignment value) {
  if (value == alignment) return;
  alignment = value;
  ChangeStyle(BS_LEFTTEXT | BS_RIGHTBUTTON, value == taLeftJustify ? BS_LEFTTEXT : 0);
}

}  // namespace vcl
