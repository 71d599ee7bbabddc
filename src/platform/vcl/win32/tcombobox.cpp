#include "platform/vcl/win32/windows_api.h"

#include <oleacc.h>

#include <algorithm>

#include "platform/vcl/control_factory.h"
#include "platform/vcl/win32/control_impl.h"
#include "platform/vcl/win32/form_window.h"

namespace vcl {

namespace {

// Rows the open list shows at most; past them it scrolls.
constexpr int kShownRows = 12;

// A COMBOBOX that is a list alone (CBS_DROPDOWNLIST): the user chooses, types nothing. Like
// an edit box it shows its own colour, not its parent's.
struct ComboBoxImpl : TControl::Impl {
  explicit ComboBoxImpl(TWinControl* parent)
      : Impl(parent, L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP) {
    state.colorSet = true;
    spoken.role = ROLE_SYSTEM_COMBOBOX;
  }

  // The system tells of the user's choice alone (CB_SETCURSEL is silent): at each change, and
  // as the list closes, when Escape may have put back the choice it had when it opened.
  void Command(WORD code) override {
    if (code != CBN_SELCHANGE && code != CBN_CLOSEUP) return;
    const auto chosen = SendMessageW(window, CB_GETCURSEL, 0, 0);
    ItemChosen(chosen == CB_ERR ? -1 : static_cast<int>(chosen));
  }

  void ApplyItems() override {
    SendMessageW(window, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : state.items) {
      SendMessageW(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win32::Wide(item).c_str()));
    }
    ApplyItemIndex();
    // The open list grows with the items.
    ApplyBounds();
  }
  // The rows' height follows the font, and the open list's with it.
  void ApplyNativeFont() override {
    Impl::ApplyNativeFont();
    ApplyBounds();
  }
  void ApplyItemIndex() override {
    SendMessageW(window, CB_SETCURSEL, static_cast<WPARAM>(state.itemIndex), 0);
  }

  // The window's height holds the open list's too: room for every row, up to kShownRows.
  int DroppedHeight() const override {
    const auto rowHeight = SendMessageW(window, CB_GETITEMHEIGHT, 0, 0);
    const int rows = std::clamp(static_cast<int>(state.items.size()), 1, kShownRows);
    const int edge = GetSystemMetricsForDpi(SM_CYEDGE, GetDpiForWindow(window));
    return rows * static_cast<int>(std::max<LRESULT>(rowHeight, 1)) + 2 * edge;
  }
};

}  // namespace

std::unique_ptr<ControlHooks> NewComboBox(TWinControl* parent) {
  return std::make_unique<ComboBoxImpl>(parent);
}

}  // namespace vcl
