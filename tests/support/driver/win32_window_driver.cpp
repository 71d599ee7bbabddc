// The window driver on Win32, under Wine: input posted to the window the system's own hit
// test finds at the point (dropped where a window takes no input, as the system does),
// pixels from the form's image and from the windows' own drawing (WM_PRINTCLIENT), modal
// boxes found among the thread's dialog windows.
#include "platform/vcl/win32/windows_api.h"

#include <oleacc.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "platform/vcl/close_origin.h"
#include "platform/vcl/tapplication.h"
#include "platform/vcl/win32/control_impl.h"
#include "platform/vcl/win32/form_window.h"
#include "platform/vcl/win32/message_loop.h"
#include "support/driver/window_driver.h"

namespace vcl_test {

namespace {

// The colour picker's edit boxes for red, green and blue.
constexpr int kRedBox = 706;
constexpr int kGreenBox = 707;
constexpr int kBlueBox = 708;
// The message box's text and icon.
constexpr int kBoxText = 0xFFFF;
constexpr int kBoxIcon = 0x440;

HWND FormHandle(const vcl::TForm& form) { return vcl::FormWindow::Of(form).Handle(); }

HWND ControlHandle(const vcl::TControl& control) { return control.Base().window; }

// A job of Every. The step returns true once it is finished; until then it is run again at each
// tick.
struct TimerStep {
  std::function<bool()> step;
  // A step that handles messages (a click does) must not run again inside itself.
  bool running = false;
};

// Keyed by the id SetTimer gave, the only thing OnTimer is told about which job is due. The map is
// built on first use.
std::map<UINT_PTR, std::shared_ptr<TimerStep>>& Timers() {
  static std::map<UINT_PTR, std::shared_ptr<TimerStep>> timers;
  return timers;
}

// Called while a message loop dispatches the timer's message, so a step runs on this thread and
// only when some loop is handling messages, be it Pump or a dialog's own loop.
void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
  const auto found = Timers().find(id);
  // KillTimer leaves a tick that is already queued, so one may still arrive for a job that has
  // ended.
  if (found == Timers().end()) return;
  // Held here: the step may start or end timers of its own.
  const std::shared_ptr<TimerStep> timer = found->second;
  // A tick that falls due inside the step is dropped, not saved up; the next one after the step
  // returns runs it again.
  if (timer->running) return;
  timer->running = true;
  const bool done = timer->step();
  timer->running = false;
  if (done) {
    KillTimer(nullptr, id);
    Timers().erase(id);
  }
}

// Everything waiting now, handled as the program's loops handle it.
void Pump() { vcl::DispatchWaitingMessages(); }

// Climbs the GetParent chain and refuses input at the first disabled link, so a control on a
// disabled panel counts as disabled too. A null handle passes, so ClickAtScreen tests for null
// first.
bool Enabled(HWND window) {
  for (HWND at = window; at != nullptr; at = GetParent(at)) {
    if (!IsWindowEnabled(at)) return false;
  }
  return true;
}

// The bit that says the button is held, for the message's key state. A button that is neither
// Right nor Middle counts as the left one, here and in ButtonMessages.
WPARAM ButtonFlag(Mouse button) {
  switch (button) {
    case Mouse::Right:
      return MK_RBUTTON;
    case Mouse::Middle:
      return MK_MBUTTON;
    default:
      return MK_LBUTTON;
  }
}

std::pair<UINT, UINT> ButtonMessages(Mouse button) {
  switch (button) {
    case Mouse::Right:
      return {WM_RBUTTONDOWN, WM_RBUTTONUP};
    case Mouse::Middle:
      return {WM_MBUTTONDOWN, WM_MBUTTONUP};
    default:
      return {WM_LBUTTONDOWN, WM_LBUTTONUP};
  }
}

// A press and release at a screen point: to the window the system finds there, unless the
// window (or the form it is on) takes no input.
void ClickAtScreen(POINT screen, Mouse button, bool shift) {
  // The system's search passes over hidden and disabled windows, so over a disabled control it can
  // find the window beneath, which then gets the click.
  HWND target = WindowFromPoint(screen);
  if (target == nullptr || !Enabled(GetAncestor(target, GA_ROOT))) return;
  if (!Enabled(target)) return;
  // Mouse messages carry the point in the target's own client coordinates, not the screen's.
  POINT local = screen;
  ScreenToClient(target, &local);
  const LPARAM at = MAKELPARAM(local.x, local.y);
  const WPARAM keys = ButtonFlag(button) | (shift ? MK_SHIFT : 0);
  const auto [down, up] = ButtonMessages(button);
  // Both messages are queued before either is handled. If the press starts a loop of its own, that
  // loop finds the release waiting and can end.
  PostMessageW(target, down, keys, at);
  // The release names only what is still held: for Shift with the left button, the press carries
  // MK_LBUTTON and MK_SHIFT, the release MK_SHIFT alone.
  PostMessageW(target, up, keys & ~ButtonFlag(button), at);
  Pump();
}

// Gives a control the keyboard as the user's click would; false when it takes no input.
bool Focus(HWND control) {
  if (!Enabled(control)) return false;
  SetFocus(control);
  // SetFocus runs the focus handlers before it returns, and one of them may move the focus on, so
  // the answer comes from who holds it now.
  return GetFocus() == control;
}

UINT VirtualKey(Key key) {
  switch (key) {
    case Key::End:
      return VK_END;
    case Key::Return:
      return VK_RETURN;
    case Key::Escape:
      return VK_ESCAPE;
    case Key::Up:
      return VK_UP;
    case Key::Down:
      return VK_DOWN;
    default:
      return VK_TAB;
  }
}

// A COLORREF keeps red in its lowest byte, while the tests' colours keep it in the highest:
// 0x0000FF, pure red, becomes 0xFF0000.
std::uint32_t FromColorRef(COLORREF colour) {
  return static_cast<std::uint32_t>(GetRValue(colour)) << 16 |
         static_cast<std::uint32_t>(GetGValue(colour)) << 8 | GetBValue(colour);
}

// One window drawn on its own into a bitmap, and its pixel read at a point of its client.
std::uint32_t RenderedPixel(HWND window, POINT at) {
  RECT client;
  GetClientRect(window, &client);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  // Made to match the screen, since a new memory context by itself is monochrome. At least one
  // pixel each way, so that an empty window still gives a bitmap to select.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, std::max<LONG>(client.right, 1),
                                          std::max<LONG>(client.bottom, 1));
  HGDIOBJ previous = SelectObject(memory, bitmap);
  // Sent, not posted: the drawing is complete when this returns and the pixel can be read.
  SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory),
               PRF_CLIENT | PRF_ERASEBKGND);
  // A point outside the bitmap gives CLR_INVALID, which FromColorRef turns into 0xFFFFFF, the same
  // value as white.
  const COLORREF pixel = GetPixel(memory, at.x, at.y);
  // A bitmap cannot be deleted while a context holds it, so the old one goes back first.
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return FromColorRef(pixel);
}

// The dialog windows of this thread that the program opened: message boxes and pickers.
HWND FindModalBox() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        // A longer class name is cut to 15 characters, which still cannot equal the six of the
        // dialog class.
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (IsWindowVisible(window) && std::wstring(name) == L"#32770") {
          *reinterpret_cast<HWND*>(data) = window;
          // Ends the search: the first visible dialog found is the answer, even if others are
          // open.
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// A view of an open box, not its owner. Each call asks the live window again, so the object is
// useful only while the box exists; WhenModalOpens makes one just for the length of its callback.
class Win32ModalWindow final : public ModalWindow {
 public:
  explicit Win32ModalWindow(HWND box) : box_(box) {}

  std::string Caption() const override { return vcl::win32::WindowText(box_); }
  std::string Text() const override {
    HWND text = GetDlgItem(box_, kBoxText);
    return text != nullptr ? vcl::win32::WindowText(text) : std::string();
  }
  Icon ShownIcon() const override {
    HWND icon = GetDlgItem(box_, kBoxIcon);
    if (icon == nullptr || !IsWindowVisible(icon)) return Icon::None;
    const auto shown = reinterpret_cast<HICON>(SendMessageW(icon, STM_GETICON, 0, 0));
    if (shown == nullptr) return Icon::None;
    // With a null module LoadIconW gives the system's shared icon, the same handle each time, so
    // comparing handles is enough.
    return shown == LoadIconW(nullptr, IDI_HAND) ? Icon::Error : Icon::Other;
  }
  int Buttons() const override {
    int count = 0;
    // Only the direct children are walked. Check boxes and group boxes are also of class Button
    // and would be counted.
    for (HWND child = GetWindow(box_, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      wchar_t name[16] = {};
      GetClassNameW(child, name, 16);
      if (IsWindowVisible(child) && std::wstring(name) == L"Button") ++count;
    }
    return count;
  }
  bool ApplicationModal() const override {
    // Every other window of the program takes no input while the box is open.
    struct Look {
      HWND box;
      bool allDisabled;
    } look{box_, true};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
          auto& seen = *reinterpret_cast<Look*>(data);
          // Hidden windows are ignored, and with no other visible window at all the answer is
          // true.
          if (window != seen.box && IsWindowVisible(window) && IsWindowEnabled(window)) {
            seen.allDisabled = false;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&look));
    return look.allDisabled;
  }
  // The system's message box never reads its text as markup.
  bool PlainText() const override { return GetDlgItem(box_, kBoxText) != nullptr; }
  vcl::TColor CurrentColour() const override {
    // A field that holds no number reads as 0, and the mask keeps a part from spilling into its
    // neighbour. Red goes lowest: 255, 128 and 0 give 0x0080FF.
    const auto part = [this](int box) {
      return static_cast<vcl::TColor>(GetDlgItemInt(box_, box, nullptr, FALSE) & 0xFF);
    };
    return part(kRedBox) | part(kGreenBox) << 8 | part(kBlueBox) << 16;
  }
  void ChooseColour(vcl::TColor colour) override {
    // The reverse of CurrentColour: 0x0080FF writes 255, 128 and 0. The box stays open until
    // Accept or Reject.
    SetDlgItemInt(box_, kRedBox, colour & 0xFF, FALSE);
    SetDlgItemInt(box_, kGreenBox, (colour >> 8) & 0xFF, FALSE);
    SetDlgItemInt(box_, kBlueBox, (colour >> 16) & 0xFF, FALSE);
  }
  // Posted so that the box closes only after the callback that called this has returned to the
  // message loop; until then the handle can still be asked. Reject works the same way.
  void Accept() override { PostMessageW(box_, WM_COMMAND, IDOK, 0); }
  void Reject() override { PostMessageW(box_, WM_COMMAND, IDCANCEL, 0); }

 private:
  HWND box_;
};

// The paint recorders alive now, by the window they watch.
std::map<HWND, std::vector<Area>*>& Recorders() {
  static std::map<HWND, std::vector<Area>*> recorders;
  return recorders;
}

// Device pixels for each unit at 96 dots an inch, taken from the top-level window so that a
// control and its form agree: 144 gives 1.5.
double ScaleOf(HWND window) {
  const HWND root = GetAncestor(window, GA_ROOT);
  return GetDpiForWindow(root != nullptr ? root : window) / 96.0;
}

// Sees each message as a loop takes it from the queue, before the window handles it. The area to
// repaint is therefore still pending and can be read. A paint sent straight to the window, as
// UpdateWindow does, never passes here.
LRESULT CALLBACK SeePaints(int code, WPARAM removal, LPARAM data) {
  const auto* message = reinterpret_cast<const MSG*>(data);
  // Only a message being removed counts: a loop that first peeks without removing would show the
  // same paint twice.
  if (code == HC_ACTION && removal == PM_REMOVE && message->message == WM_PAINT) {
    const auto found = Recorders().find(message->hwnd);
    RECT box;
    // Asks without erasing or validating, so the paint that follows is not disturbed. An empty
    // area gives zero and nothing is recorded.
    if (found != Recorders().end() && GetUpdateRect(message->hwnd, &box, FALSE)) {
      const double scale = ScaleOf(message->hwnd);
      // The casts drop fractions: at scale 1.5 a box from 10 to 40 is recorded at 6 with a width
      // of 20.
      found->second->push_back(Area{static_cast<int>(box.left / scale),
                                    static_cast<int>(box.top / scale),
                                    static_cast<int>((box.right - box.left) / scale),
                                    static_cast<int>((box.bottom - box.top) / scale)});
    }
  }
  return CallNextHookEx(nullptr, code, removal, data);
}

}  // namespace

void Every(int intervalMs, std::function<bool()> step) {
  // Without a window the system picks a new id, and the 0 passed is ignored. The job can be stored
  // afterwards because a tick arrives only through a message loop, and none runs between the two
  // lines.
  const UINT_PTR id = SetTimer(nullptr, 0, static_cast<UINT>(intervalMs), OnTimer);
  Timers()[id] = std::make_shared<TimerStep>(TimerStep{std::move(step), false});
}

void After(int ms, std::function<void()> act) {
  // Returning true at the first tick is what makes the job run once.
  Every(ms, [act = std::move(act)] {
    act();
    return true;
  });
}

// Tests the condition before anything else, so one that already holds returns without handling a
// message. The time is looked at only between pumps: a message whose handler opens a modal box
// holds this call until that box closes, however short the limit.
bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
  while (!done()) {
    // Asked once more, as the condition may have come true since the loop's own test.
    if (GetTickCount64() >= deadline) return done();
    Pump();
    // Sleeps until a message comes, but 5 ms at the longest, so a condition that changes without
    // any message is still noticed.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  return true;
}

void Wait(int ms) {
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(ms);
  // The limit lies a second past the deadline so that the condition ends the wait, not the limit.
  // Messages and timers go on being handled meanwhile.
  WaitFor([deadline] { return GetTickCount64() >= deadline; }, ms + 1000);
}

bool WaitExposed(const vcl::TForm& form) {
  const HWND window = FormHandle(form);
  return WaitFor([window] {
    RECT pending;
    // Shown and with nothing left to repaint, which means the first paint has been handled.
    return IsWindowVisible(window) && !GetUpdateRect(window, &pending, FALSE);
  });
}

bool Activate(vcl::TForm& form) {
  const HWND window = FormHandle(form);
  // The system may refuse to bring a window to the foreground, so the form is also made the
  // thread's active window, and only that is waited for.
  SetForegroundWindow(window);
  SetActiveWindow(window);
  return WaitFor([window] { return GetActiveWindow() == window; });
}

// Sent, so it returns only when the form has dealt with the close. A box that opens on the way
// must have its WhenModalOpens set up beforehand.
void PressCloseBox(vcl::TForm& form) { SendMessageW(FormHandle(form), WM_SYSCOMMAND, SC_CLOSE, 0); }

bool StaysOnTop(const vcl::TForm& form) {
  return (GetWindowLongPtrW(FormHandle(form), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

std::uintptr_t NativeWindowId(const vcl::TForm& form) {
  return reinterpret_cast<std::uintptr_t>(FormHandle(form));
}

bool Resizable(const vcl::TForm& form) {
  return (GetWindowLongPtrW(FormHandle(form), GWL_STYLE) & WS_THICKFRAME) != 0;
}

Area ShownClientSize(const vcl::TForm& form) {
  RECT client;
  GetClientRect(FormHandle(form), &client);
  const double scale = vcl::FormWindow::Of(form).Scale();
  return Area{0, 0, static_cast<int>(std::lround(client.right / scale)),
              static_cast<int>(std::lround(client.bottom / scale))};
}

FrameButtons FrameButtonsOf(const vcl::TForm& form) {
  const LONG_PTR style = GetWindowLongPtrW(FormHandle(form), GWL_STYLE);
  return {(style & WS_SYSMENU) != 0, (style & WS_MINIMIZEBOX) != 0, (style & WS_MAXIMIZEBOX) != 0};
}

Area CentringArea() {
  RECT area;
  // The primary monitor's area without the taskbar, in screen pixels and not scaled.
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return Area{area.left, area.top, area.right - area.left, area.bottom - area.top};
}

// The point goes from the form's units to device pixels, then to the screen, where the hit test
// decides who gets the click. A control lying there takes it instead of the form.
void Click(const vcl::TForm& form, Mouse button, int x, int y, bool shift) {
  const vcl::FormWindow& window = vcl::FormWindow::Of(form);
  POINT at{window.ToDevice(x), window.ToDevice(y)};
  ClientToScreen(window.Handle(), &at);
  ClickAtScreen(at, button, shift);
}

void Click(const vcl::TControl& control, Mouse button, int x, int y) {
  const HWND window = ControlHandle(control);
  RECT client;
  GetClientRect(window, &client);
  const double scale = ScaleOf(window);
  // A negative x means the middle of the control, whatever y is: a client of 75 by 30 gives 37,
  // 15. Otherwise the point is scaled, so 10, 4 at 1.5 becomes 15, 6.
  POINT at = x < 0 ? POINT{client.right / 2, client.bottom / 2}
                   : POINT{static_cast<LONG>(std::lround(x * scale)),
                           static_cast<LONG>(std::lround(y * scale))};
  ClientToScreen(window, &at);
  ClickAtScreen(at, button, false);
}

void Type(const vcl::TControl& control, const std::string& text) {
  const HWND window = ControlHandle(control);
  if (!Focus(window)) return;
  // Characters go in directly with no key-down before them, at the caret or over the selection.
  // What was there otherwise stays; TypeOver clears it first.
  for (wchar_t c : vcl::win32::Wide(text)) PostMessageW(window, WM_CHAR, c, 1);
  Pump();
}

void GiveFocus(const vcl::TControl& control) { Focus(ControlHandle(control)); }

std::uintptr_t FocusedId() { return reinterpret_cast<std::uintptr_t>(GetFocus()); }

std::uintptr_t ControlId(const vcl::TControl& control) {
  return reinterpret_cast<std::uintptr_t>(ControlHandle(control));
}

void PressOnFocused(Key key) {
  // Read once, so the release goes to the same window even when the press moves the focus, as Tab
  // may. Unlike Press, this does not choose where the focus is.
  const HWND focused = GetFocus();
  if (focused == nullptr) return;
  PostMessageW(focused, WM_KEYDOWN, VirtualKey(key), 1);
  PostMessageW(focused, WM_KEYUP, VirtualKey(key), 0xC0000001);
  Pump();
}

void TypeOver(const vcl::TControl& control, const std::string& text) {
  const HWND window = ControlHandle(control);
  if (!Focus(window)) return;
  // What the edit box does for Ctrl+A, then the Delete key.
  SendMessageW(window, EM_SETSEL, 0, -1);
  // The selection was sent and is already in place when this posted key is handled. With an empty
  // text the box simply ends up empty.
  PostMessageW(window, WM_KEYDOWN, VK_DELETE, 1);
  PostMessageW(window, WM_KEYUP, VK_DELETE, 0xC0000001);
  Pump();
  Type(control, text);
}

void Press(const vcl::TControl& control, Key key) {
  const HWND window = ControlHandle(control);
  if (!Focus(window)) return;
  PostMessageW(window, WM_KEYDOWN, VirtualKey(key), 1);
  PostMessageW(window, WM_KEYUP, VirtualKey(key), 0xC0000001);
  Pump();
}

namespace {

std::string ItemText(HWND comboBox, int index) {
  // The length leaves out the closing null, which CB_GETLBTEXT does write: "Blue" gives 4, needs a
  // buffer of 5 and is cut back to 4. An index out of range gives CB_ERR and an empty string.
  const auto length = SendMessageW(comboBox, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == CB_ERR) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(comboBox, CB_GETLBTEXT, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return Utf16ToUtf8(text);
}

}  // namespace

void OpenDropDown(const vcl::TControl& comboBox) {
  const HWND window = ControlHandle(comboBox);
  if (!Focus(window)) return;
  // Alt held: the key is a system key, with the context bit set.
  PostMessageW(window, WM_SYSKEYDOWN, VK_DOWN, 0x20000001);
  PostMessageW(window, WM_SYSKEYUP, VK_DOWN, 0xE0000001);
  Pump();
}

bool DropDownOpen(const vcl::TControl& comboBox) {
  return SendMessageW(ControlHandle(comboBox), CB_GETDROPPEDSTATE, 0, 0) != FALSE;
}

// Goes the user's way: opens the list with a click, finds the item's place in it, clicks its
// middle and waits for the list to close. The item must be in view in the open list, since the
// click lands where its rectangle is.
void ChooseByMouse(const vcl::TControl& comboBox, int index) {
  Click(comboBox);
  // A drop-down that does not open within two seconds, a disabled one for instance, is left as it
  // is with no failure recorded here.
  if (!WaitFor([&] { return DropDownOpen(comboBox); }, 2000)) return;
  COMBOBOXINFO info{};
  // GetComboBoxInfo checks this size and fails if it is not set.
  info.cbSize = sizeof info;
  RECT item{};
  // The list's handle comes from the first call, so the second is made only when that one
  // succeeded.
  if (!GetComboBoxInfo(ControlHandle(comboBox), &info) ||
      SendMessageW(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(&item)) == LB_ERR) {
    ADD_FAILURE() << "the open list has no item " << index;
    return;
  }
  POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  // The rectangle is in the list's own coordinates, and the list is a separate window from the
  // combo box.
  ClientToScreen(info.hwndList, &at);
  ClickAtScreen(at, Mouse::Left, false);
  WaitFor([&] { return !DropDownOpen(comboBox); }, 2000);
}

std::vector<std::string> ShownItems(const vcl::TControl& comboBox) {
  const HWND window = ControlHandle(comboBox);
  std::vector<std::string> items;
  const auto count = SendMessageW(window, CB_GETCOUNT, 0, 0);
  // An error count is CB_ERR, which is negative, so the loop does not run and the result is empty.
  for (int i = 0; i < count; ++i) items.push_back(ItemText(window, i));
  return items;
}

std::string ShownChoice(const vcl::TControl& comboBox) {
  const HWND window = ControlHandle(comboBox);
  const auto chosen = SendMessageW(window, CB_GETCURSEL, 0, 0);
  return chosen == CB_ERR ? std::string() : ItemText(window, static_cast<int>(chosen));
}

std::uint32_t ImagePixel(const vcl::TForm& form, int x, int y) {
  vcl::FormWindow& window = vcl::FormWindow::Of(form);
  const int left = window.ToDevice(x);
  const int top = window.ToDevice(y);
  // One pixel of the form may cover a block of device pixels, from ToDevice(x) up to but not
  // including ToDevice(x + 1). The whole block must have the colour of its first pixel; each one
  // that differs is a test failure, and the first is returned regardless.
  const std::uint32_t first = window.DevicePixel(left, top);
  for (int dy = top; dy < window.ToDevice(y + 1); ++dy) {
    for (int dx = left; dx < window.ToDevice(x + 1); ++dx) {
      EXPECT_EQ(window.DevicePixel(dx, dy), first) << x << "," << y;
    }
  }
  return first;
}

std::uint32_t ShownPixel(const vcl::TForm& form, int x, int y) {
  const vcl::FormWindow& window = vcl::FormWindow::Of(form);
  POINT at{window.ToDevice(x), window.ToDevice(y)};
  // The window that shows this point: the form, or the innermost visible control on it.
  HWND shown = window.Handle();
  for (;;) {
    // Disabled controls are still found, since they are seen as well. The window itself comes back
    // when no child lies at the point, and null when the point is outside it; both end the
    // descent.
    HWND child = ChildWindowFromPointEx(shown, at, CWP_SKIPINVISIBLE);
    if (child == nullptr || child == shown) break;
    // Moves the point into the child's coordinates at every level, so that it fits the window
    // finally drawn.
    MapWindowPoints(shown, child, &at, 1);
    shown = child;
  }
  return RenderedPixel(shown, at);
}

namespace {

// A 32-bit top-down bitmap to draw into, read back pixel by pixel.
class Canvas {
 public:
  // A side of zero is raised to 1, as a bitmap needs at least one pixel.
  Canvas(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    // A negative height puts the top row first in memory. With 32 bits a pixel the rows need no
    // padding either, so At finds a pixel at y * width + x.
    info.bmiHeader.biHeight = -height_;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    // The memory behind bits_ belongs to the bitmap and is gone once the destructor deletes it.
    bitmap_ =
        CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    previous_ = SelectObject(dc_, bitmap_);
  }
  ~Canvas() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  // A copy would delete the same bitmap and context a second time.
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC Dc() const { return dc_; }
  std::uint32_t At(int x, int y) const {
    // GDI may hold drawing back in a batch; it must be finished before the memory is read
    // directly. The point must lie inside the canvas, as it is not checked.
    GdiFlush();
    // The memory already reads as 0xRRGGBB, unlike a COLORREF, so only the unused top byte is
    // masked off.
    return bits_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)] &
           0xFFFFFFu;
  }
  // Client pixels of `scale` device pixels each.
  Picture ToPicture(double scale) const {
    Picture picture;
    // One device pixel is sampled for each pixel of the picture, with no blending. At 1.5 a canvas
    // 300 wide gives 200 columns, and column 1 is read at device column 2. The pixels are stored
    // row by row, and the bounds keep the last row and column inside the canvas.
    picture.width = static_cast<int>(std::lround(width_ / scale));
    picture.height = static_cast<int>(std::lround(height_ / scale));
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        picture.pixels.push_back(
            At(std::min(static_cast<int>(std::lround(x * scale)), width_ - 1),
               std::min(static_cast<int>(std::lround(y * scale)), height_ - 1)));
      }
    }
    return picture;
  }

 private:
  int width_;
  int height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
  std::uint32_t* bits_ = nullptr;
};

void PrintClient(HWND window, HDC dc) {
  SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
}

// The window and every visible window inside it, each drawn where it stands, the inner ones
// over the outer.
Picture Compose(HWND root) {
  RECT client;
  GetClientRect(root, &client);
  Canvas whole(client.right, client.bottom);
  PrintClient(root, whole.Dc());
  struct Context {
    HWND root;
    const Canvas* whole;
  } context{root, &whole};
  // Visits windows at every depth, not just the direct children.
  EnumChildWindows(
      root,
      [](HWND child, LPARAM data) -> BOOL {
        const auto& into = *reinterpret_cast<const Context*>(data);
        // This is false for a control on a hidden panel too, even if the control itself is set to
        // show.
        if (!IsWindowVisible(child)) return TRUE;
        RECT area;
        GetClientRect(child, &area);
        POINT at{0, 0};
        // The child's top left corner in the root's client coordinates, so nested controls land
        // correctly without adding up their parents' offsets.
        MapWindowPoints(child, into.root, &at, 1);
        // A window draws its client from 0, 0, so each gets a canvas of its own and is then copied
        // to its place.
        Canvas part(area.right, area.bottom);
        PrintClient(child, part.Dc());
        BitBlt(into.whole->Dc(), at.x, at.y, area.right, area.bottom, part.Dc(), 0, 0, SRCCOPY);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&context));
  return whole.ToPicture(ScaleOf(root));
}

Picture IconPicture(HICON icon, int size) {
  Canvas canvas(size, size);
  DrawIconEx(canvas.Dc(), 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
  // The size asked for is already in device pixels, so nothing is scaled.
  return canvas.ToPicture(1.0);
}

}  // namespace

Picture PictureOf(const vcl::TForm& form) { return Compose(FormHandle(form)); }

Picture PictureOf(const vcl::TControl& control) { return Compose(ControlHandle(control)); }

Picture ApplicationIconAt(int size) {
  // The program's icon is its first icon resource.
  const auto icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1),
                                                  IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
  if (icon == nullptr) return {};
  Picture picture = IconPicture(icon, size);
  // Loaded without LR_SHARED, so this copy is ours to destroy.
  DestroyIcon(icon);
  return picture;
}

Picture PictureFile(const std::string& path) {
  // The program's own pictures are its resources; of those it loads only its icon.
  if (path.starts_with(":/")) return ApplicationIconAt(32);
  ADD_FAILURE() << "no picture file is read on this backend: " << path;
  return {};
}

std::vector<int> ApplicationIconSizes() {
  // The icon group's directory: a 6-byte header, then 14 bytes for each picture, whose first
  // byte is its width (0 for 256).
  const HMODULE program = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14));
  if (found == nullptr) return {};
  // The memory belongs to the loaded program, so nothing is freed.
  const auto* directory = static_cast<const BYTE*>(LockResource(LoadResource(program, found)));
  // The count is two bytes, the low one first: 3 and 0 mean three pictures. The second picture's
  // width is then at 6 + 14 = 20.
  const int count = directory[4] | (directory[5] << 8);
  std::vector<int> sizes;
  for (int i = 0; i < count; ++i) {
    const int width = directory[6 + 14 * i];
    sizes.push_back(width == 0 ? 256 : width);
  }
  return sizes;
}

// Nothing is written on this backend, and false tells the caller so.
bool SavePicture(const Picture&, const std::filesystem::path&) { return false; }

// In device pixels, where ShownClientSize answers in the form's units.
Area ImageSize(const vcl::TForm& form) {
  const vcl::FormWindow& window = vcl::FormWindow::Of(form);
  return Area{0, 0, window.ToDevice(window.ClientWidth()), window.ToDevice(window.ClientHeight())};
}

double DeviceScale(const vcl::TForm& form) { return vcl::FormWindow::Of(form).Scale(); }

// 192 is twice the 96 that ScaleOf takes as 1.
bool RunAtTwiceTheSize() { return GetDpiForSystem() == 192; }

std::filesystem::path WriteSolidPicture(const std::filesystem::path& folder, int size,
                                        std::uint32_t rgb) {
  // A bottom-up 24-bit bitmap, rows padded to four bytes.
  const std::filesystem::path path = folder / "picture.bmp";
  // Rounds up to a multiple of four: 5 pixels take 15 bytes and so a row of 16.
  const int rowBytes = (size * 3 + 3) / 4 * 4;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = size;
  info.biHeight = size;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  info.biSizeImage = static_cast<DWORD>(rowBytes * size);
  file.bfType = 0x4D42;
  // The pixels follow the two headers directly, so the writes below must keep this order with
  // nothing between them.
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + info.biSizeImage;
  std::vector<char> row(static_cast<std::size_t>(rowBytes), 0);
  for (int x = 0; x < size; ++x) {
    // The file keeps blue first: 0x112233 is stored as 33, 22, 11.
    row[static_cast<std::size_t>(x) * 3] = static_cast<char>(rgb & 0xFF);
    row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<char>((rgb >> 8) & 0xFF);
    row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<char>((rgb >> 16) & 0xFF);
  }
  // In text mode a byte equal to a newline would be written as two and shift all that follows.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  // All rows are alike, so the file's bottom-up order makes no difference.
  for (int y = 0; y < size; ++y) out.write(row.data(), rowBytes);
  return path;
}

struct PaintRecorder::Hook {
  Hook(HWND window, std::vector<Area>& areas) : window_(window) {
    // Entered before the hook is set, so the first paint seen finds its list. The list is held by
    // address and must outlive the hook.
    Recorders()[window_] = &areas;
    // Watches this thread only, which is why no module is needed for the procedure.
    hook_ = SetWindowsHookExW(WH_GETMESSAGE, SeePaints, nullptr, GetCurrentThreadId());
  }
  ~Hook() {
    // The hook goes first, so no paint is looked up while the entry is being removed.
    UnhookWindowsHookEx(hook_);
    Recorders().erase(window_);
  }
  HWND window_;
  HHOOK hook_;
};

PaintRecorder::PaintRecorder(const vcl::TForm& form)
    : hook_(std::make_unique<Hook>(FormHandle(form), areas_)) {}

PaintRecorder::PaintRecorder(const vcl::TControl& control)
    : hook_(std::make_unique<Hook>(ControlHandle(control), areas_)) {}

// Defined here because deleting the Hook needs its full definition, which only this file has.
PaintRecorder::~PaintRecorder() = default;

namespace {

// The control's client object, as a screen reader asks for it; null (a failure) for none.
IAccessible* ClientObject(const vcl::TControl& control) {
  IAccessible* object = nullptr;
  const HRESULT found =
      AccessibleObjectFromWindow(ControlHandle(control), static_cast<DWORD>(OBJID_CLIENT),
                                 __uuidof(IAccessible), reinterpret_cast<void**>(&object));
  if (FAILED(found)) {
    ADD_FAILURE() << "the control gave a screen reader no object: error 0x" << std::hex
                  << static_cast<unsigned long>(found);
    return nullptr;
  }
  // The reference passes to the caller, which must release it.
  return object;
}

// Names which part of an object is asked about: an element's id, or CHILDID_SELF for the object
// itself. It holds a plain number, so it needs no clearing.
VARIANT Child(LONG id) {
  VARIANT child;
  VariantInit(&child);
  child.vt = VT_I4;
  child.lVal = id;
  return child;
}

// Takes over the string and frees it whatever the call's result; freeing null does nothing. A
// failure and a missing text both come out empty.
std::string Taken(HRESULT asked, BSTR text) {
  std::string spoken;
  if (SUCCEEDED(asked) && text != nullptr) spoken = Utf16ToUtf8(text);
  SysFreeString(text);
  return spoken;
}

std::string NameOf(IAccessible& object, LONG child) {
  BSTR text = nullptr;
  const HRESULT asked = object.get_accName(Child(child), &text);
  return Taken(asked, text);
}

// The system's wording for a role, in the user's language, so compare it with another RoleText and
// not with a fixed word.
std::string RoleText(DWORD role) {
  wchar_t name[64] = {};
  GetRoleTextW(role, name, 64);
  return Utf16ToUtf8(name);
}

std::string RoleOf(IAccessible& object, LONG child) {
  VARIANT role;
  VariantInit(&role);
  if (FAILED(object.get_accRole(Child(child), &role)) || role.vt != VT_I4) {
    // A role may also come as a string, which has to be freed; it is answered as empty.
    VariantClear(&role);
    return {};
  }
  return RoleText(static_cast<DWORD>(role.lVal));
}

// The object's children: whole objects (released by the caller) or plain elements by id.
struct Children {
  std::vector<IAccessible*> objects;
  std::vector<LONG> elements;
};

Children ChildrenOf(IAccessible& object) {
  Children children;
  LONG count = 0;
  if (FAILED(object.get_accChildCount(&count)) || count <= 0) return children;
  std::vector<VARIANT> found(static_cast<std::size_t>(count));
  LONG got = 0;
  if (FAILED(AccessibleChildren(&object, 0, count, found.data(), &got))) return children;
  // Fewer children may be delivered than were counted, so only those filled in are read.
  for (LONG i = 0; i < got; ++i) {
    VARIANT& child = found[static_cast<std::size_t>(i)];
    if (child.vt == VT_DISPATCH && child.pdispVal != nullptr) {
      IAccessible* whole = nullptr;
      // Takes a reference of its own, so the object outlives the clearing of its variant below.
      if (SUCCEEDED(child.pdispVal->QueryInterface(__uuidof(IAccessible),
                                                   reinterpret_cast<void**>(&whole)))) {
        children.objects.push_back(whole);
      }
    } else if (child.vt == VT_I4) {
      children.elements.push_back(child.lVal);
    }
    VariantClear(&child);
  }
  return children;
}

}  // namespace

std::string Spoken(const vcl::TControl& control, Said what) {
  IAccessible* object = ClientObject(control);
  if (object == nullptr) return {};
  std::string spoken;
  if (what == Said::Role) {
    spoken = RoleOf(*object, CHILDID_SELF);
  } else if (what == Said::Name) {
    spoken = NameOf(*object, CHILDID_SELF);
  } else {
    BSTR text = nullptr;
    const HRESULT asked = object->get_accValue(Child(CHILDID_SELF), &text);
    spoken = Taken(asked, text);
  }
  object->Release();
  return spoken;
}

std::vector<std::string> SpokenItems(const vcl::TControl& comboBox) {
  IAccessible* object = ClientObject(comboBox);
  std::vector<std::string> items;
  if (object == nullptr) return items;
  // The list is one of the drop-down's children, open or not; its elements are its items.
  Children children = ChildrenOf(*object);
  for (IAccessible* child : children.objects) {
    // Both texts come from RoleText, so the comparison holds in any language.
    if (RoleOf(*child, CHILDID_SELF) == RoleText(ROLE_SYSTEM_LIST)) {
      for (LONG item : ChildrenOf(*child).elements) items.push_back(NameOf(*child, item));
    }
    // Released whether or not it was the list, as ChildrenOf handed over a reference to each.
    child->Release();
  }
  object->Release();
  return items;
}

ShownFont FontShown(const vcl::TControl& control) {
  const HWND window = ControlHandle(control);
  const HDC dc = GetDC(window);
  const HGDIOBJ previous =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
  wchar_t face[LF_FACESIZE] = {};
  // The face the system really chose, which can differ from the one the font asked for.
  GetTextFaceW(dc, LF_FACESIZE, face);
  TEXTMETRICW metrics = {};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, previous);
  ReleaseDC(window, dc);
  LOGFONTW asked = {};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof asked, &asked);
  // A negative height asks for the em height in pixels, as a font's pixel size is given.
  const LONG em =
      asked.lfHeight < 0 ? -asked.lfHeight : metrics.tmHeight - metrics.tmInternalLeading;
  // For example, a height of -18 on a window at scale 1.5 gives a size of 12. Boldness comes from
  // the chosen font's weight, like the face.
  return {Utf16ToUtf8(face), static_cast<int>(std::lround(em / ScaleOf(window))),
          metrics.tmWeight >= FW_BOLD};
}

void RepaintAsUncovered(vcl::TForm& form) {
  const HWND window = FormHandle(form);
  // The form and all its controls are painted before this returns. These paints are sent directly,
  // so they do not come through the queue that SeePaints watches.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void WhenModalOpens(std::function<void(ModalWindow&)> act) {
  // Must be set up before the action that opens the box, as that action does not return until the
  // box closes. The timer goes on because the box's own loop dispatches it: false while there is
  // no box means look again in 10 ms, and true after the callback ends the job.
  Every(10, [act = std::move(act)] {
    HWND box = FindModalBox();
    if (box == nullptr) return false;
    // Lives only for this call, so the callback must not keep the reference.
    Win32ModalWindow window(box);
    act(window);
    return true;
  });
}

namespace {

// A box, or else a form shown modally: the one visible window of the thread that takes
// input while another visible one does not.
HWND FindModalWindow() {
  if (const HWND box = FindModalBox()) return box;
  struct Search {
    HWND enabled = nullptr;
    int enabledCount = 0;
    bool anyDisabled = false;
  } search;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        auto& found = *reinterpret_cast<Search*>(data);
        // Only top-level windows count towards the decision.
        if (!IsWindowVisible(window) || GetAncestor(window, GA_ROOT) != window) return TRUE;
        if (IsWindowEnabled(window)) {
          found.enabled = window;
          ++found.enabledCount;
        } else {
          found.anyDisabled = true;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  // With the main form disabled and one dialog form enabled, the dialog is the answer. With
  // nothing disabled, no window is modal; with two enabled, none can be singled out; both give
  // null.
  return search.anyDisabled && search.enabledCount == 1 ? search.enabled : nullptr;
}

}  // namespace

bool ModalOpen() { return FindModalWindow() != nullptr; }

// Zero when nothing modal is open.
std::uintptr_t OpenModalId() { return reinterpret_cast<std::uintptr_t>(FindModalWindow()); }

void RequestCloseFromOutside(CloseRequest) {
  // What the console's close does: it marks the close as the system's, then posts a close
  // request to the main form. (A test process has no console to send the real event to.)
  if (vcl::TForm* main = vcl::Application->MainForm()) {
    // Marked before the request is posted, so the mark is in place when the form handles it. The
    // close itself happens later, when messages are next handled; without a main form nothing is
    // done.
    vcl::BeginSystemClose();
    PostMessageW(FormHandle(*main), WM_CLOSE, 0, 0);
  }
}

}  // namespace vcl_test
